/*
 * Turns requests and replies into the bytes of one message and back. Encoders append fields
 * through a Writer, and decoders take them in the same order through a Reader. The Reader
 * remembers a failed read, so a decoder runs straight through and asks complete() once at the end.
 * A change to the order or width of a field must be made on both sides.
 */
#include "ipc/messages.h"

#include "kernel/text.h"

namespace win::ipc {
namespace {

enum class Op : uint8_t { Find = 1, Foreground = 2 };

class Writer {
public:
    void u8(uint8_t v) { out_ += static_cast<char>(v); }
    void u16(uint16_t v) {
        u8(v & 0xff);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void str(std::u16string_view s) {
        std::string utf8 = text::to_utf8(s);
        u16(static_cast<uint16_t>(utf8.size()));
        out_ += utf8;
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads fields off the message; any read past the end marks it bad.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    // The byte comes from last_, where take() left it; a failed read gives 0.
    uint8_t u8() { return take(1).empty() ? 0 : static_cast<uint8_t>(last_[0]); }
    uint16_t u16() {
        // A statement of its own, because the operands of | have no fixed order: bytes 34 12 must
        // give 0x1234.
        uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u32() {
        uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    std::u16string str() { return text::from_utf8(take(u16())); }
    bool flag() {
        uint8_t v = u8();
        if (v > 1) bad_ = true;
        return v == 1;
    }
    // Every byte read, nothing past the end, nothing left over.
    bool complete() const { return !bad_ && in_.empty(); }

private:
    std::string_view take(size_t n) {
        // Once bad, later reads fail too, even if enough bytes remain.
        if (bad_ || in_.size() < n) {
            bad_ = true;
            return last_ = {};
        }
        last_ = in_.substr(0, n);
        in_.remove_prefix(n);
        return last_;
    }

    std::string_view in_;
    std::string_view last_;
    bool bad_ = false;
};

}  // namespace

std::string encode(const Request& request) {
    Writer w;
    if (const auto* find = std::get_if<FindRequest>(&request)) {
        w.u8(static_cast<uint8_t>(Op::Find));
        w.u8(find->class_name ? 1 : 0);
        // Written even without a class, so the layout stays fixed; the flag tells no class from an
        // empty one.
        w.str(find->class_name.value_or(u""));
        w.str(find->title);
    } else {
        w.u8(static_cast<uint8_t>(Op::Foreground));
        w.u32(std::get<ForegroundRequest>(request).hwnd);
    }
    return w.take();
}

std::string encode(const Reply& reply) {
    Writer w;
    w.u8(reply.ok ? 1 : 0);
    w.u32(reply.hwnd);
    return w.take();
}

std::optional<Request> decode_request(std::string_view bytes) {
    Reader r(bytes);
    Request request;
    switch (static_cast<Op>(r.u8())) {
    case Op::Find: {
        FindRequest find;
        bool has_class = r.flag();
        // Read whatever the flag says, or the title would start at the wrong byte.
        std::u16string class_name = r.str();
        if (has_class) find.class_name = std::move(class_name);
        find.title = r.str();
        request = std::move(find);
        break;
    }
    case Op::Foreground:
        request = ForegroundRequest{r.u32()};
        break;
    // Empty input lands here too, as u8() then gives 0.
    default:
        return std::nullopt;
    }
    if (!r.complete()) return std::nullopt;
    return request;
}

std::optional<Reply> decode_reply(std::string_view bytes) {
    Reader r(bytes);
    Reply reply;
    reply.ok = r.flag();
    reply.hwnd = r.u32();
    if (!r.complete()) return std::nullopt;
    return reply;
}

}  // namespace win::ipc
