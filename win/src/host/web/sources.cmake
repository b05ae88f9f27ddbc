# The layer in a browser page: the web host replaces the desktop and headless
# hosts, and the platform services take their page's implementations (the
# table in win/CMakeLists.txt): the page has no other processes, signals,
# threads, files that outlive it or libpng.
list(FILTER WIN_SOURCES EXCLUDE REGEX ".*/src/host/(sdl|headless|no_display)/.*")
set(WIN_PAGE_SOURCES ${WIN_SOURCES})
list(FILTER WIN_PAGE_SOURCES INCLUDE REGEX "${WIN_PAGE_SOURCES_REGEX}")
list(FILTER WIN_SOURCES EXCLUDE REGEX "${WIN_DESKTOP_SERVICES_REGEX}")
list(APPEND WIN_SOURCES ${WIN_PAGE_SOURCES})
list(REMOVE_DUPLICATES WIN_SOURCES)
set(WIN_PLATFORM_LIBRARIES "")
