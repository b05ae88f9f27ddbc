// The single-instance channel's frames and messages: bytes from a peer, in
// pieces of any size, make at most one frame; a frame's payload decodes into
// a request or a reply or into nothing; and what decodes encodes into a
// message that decodes the same again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ipc/frames.h"
#include "ipc/messages.h"

using namespace win::ipc;

namespace {

void check_request(std::string_view bytes) {
    std::optional<Request> request = decode_request(bytes);
    if (!request) return;
    std::string encoded = encode(*request);
    std::optional<Request> again = decode_request(encoded);
    if (!again || encode(*again) != encoded) __builtin_trap();
}

void check_reply(std::string_view bytes) {
    std::optional<Reply> reply = decode_reply(bytes);
    if (!reply) return;
    std::optional<Reply> again = decode_reply(encode(*reply));
    if (!again || again->ok != reply->ok || again->hwnd != reply->hwnd) __builtin_trap();
}

}  // namespace

// The first byte sets the size of the pieces the rest arrives in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = data[0] % 16 + 1;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    FrameReader frame;
    size_t fed = 0;
    while (fed < stream.size() && frame.wanted() > 0) {
        size_t n = std::min({piece, frame.wanted(), stream.size() - fed});
        frame.take(stream.substr(fed, n));
        fed += n;
    }
    if (frame.whole()) {
        if (frame.payload().size() > kMaxFrame || frame_bytes(frame.payload()) != stream.substr(0, fed))
            __builtin_trap();
        check_request(frame.payload());
        check_reply(frame.payload());
    }
    // Payloads straight from the input too, whatever their size.
    check_request(stream);
    check_reply(stream);
    return 0;
}
