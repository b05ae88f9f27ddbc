# The layer in a browser page: the web host replaces the desktop and headless
# hosts, and the parts that need what a page does not have (other processes,
# signals, threads, files that outlive the page, libpng) give way to the
# page's own variants kept in this folder.
list(FILTER WIN_SOURCES EXCLUDE REGEX ".*/src/host/(sdl|headless|no_display)/.*")
list(FILTER WIN_SOURCES EXCLUDE REGEX ".*/src/ipc/.*")
list(FILTER WIN_SOURCES EXCLUDE REGEX ".*/src/runtime/signals\\.cpp$")
list(FILTER WIN_SOURCES EXCLUDE REGEX ".*/src/registry/file_store\\.cpp$")
list(FILTER WIN_SOURCES EXCLUDE REGEX ".*/src/automation/(screenshot|png_writer)\\.cpp$")
set(WIN_PLATFORM_LIBRARIES "")
