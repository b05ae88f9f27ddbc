#include "sound/sound_cache.h"

#include <optional>
#include <unordered_map>

namespace win::sound {
namespace {

// Keyed by the resource's data, which stays put for the life of the process.
// Failed decodings are remembered too, so a bad resource is parsed only once.
std::unordered_map<const void*, std::optional<DecodedSound>>& cache() {
    static std::unordered_map<const void*, std::optional<DecodedSound>> decoded;
    return decoded;
}

}  // namespace

const DecodedSound* find_wave_resource(HMODULE module, LPCWSTR name) {
    HRSRC resource = FindResourceW(module, name, TEXT("WAVE"));
    if (!resource) return nullptr;
    const void* data = LockResource(LoadResource(module, resource));
    DWORD size = SizeofResource(module, resource);
    if (!data) return nullptr;
    auto [slot, inserted] = cache().try_emplace(data);
    if (inserted) slot->second = decode_wave({static_cast<const uint8_t*>(data), size});
    return slot->second ? &*slot->second : nullptr;
}

}  // namespace win::sound
