/*
 * Converts between RPC messages and the bytes on the link. Outgoing messages pass through
 * encodeRPC, framesForMessage and encodeFrame. Incoming bytes take the opposite way: FrameReader
 * cuts them into frames, MessageAssembler joins split messages, and decodeRPC turns the payload
 * into a message. Numbers of 32 bits are big-endian throughout, and both directions share one
 * table of function names and IDs. Reader and assembler keep state between calls, so bytes and
 * frames must be fed to them in the order they arrived.
 */
#include "sdl/Protocol.h"

#include <array>
#include <utility>

#include "ns/Json.h"

namespace sdl {
namespace {

// Writes the most significant byte first, so 0x01020304 becomes 01 02 03 04 whatever the byte
// order of the machine.
void putU32(ns::Data& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The bytes are widened before shifting, since a byte of 0x80 or more moved up by 24 wouldn't fit
// a signed int. The caller must make sure that four bytes can be read.
std::uint32_t getU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// A response shares the ID of its request, so the flag only separates notifications from the rest.
// When adding a row, raise the array size to match: a larger size than the number of rows leaves
// entries with a null name, which the lookup by name would then compare.
struct FunctionEntry {
    const char* name;
    std::uint32_t id;
    bool notification;
};

// Requests and their responses, then the notifications.
constexpr std::array<FunctionEntry, 31> kFunctions{{
    {"RegisterAppInterface", 1, false},
    {"UnregisterAppInterface", 2, false},
    {"SetGlobalProperties", 3, false},
    {"ResetGlobalProperties", 4, false},
    {"AddCommand", 5, false},
    {"DeleteCommand", 6, false},
    {"AddSubMenu", 7, false},
    {"DeleteSubMenu", 8, false},
    {"CreateInteractionChoiceSet", 9, false},
    {"PerformInteraction", 10, false},
    {"DeleteInteractionChoiceSet", 11, false},
    {"Alert", 12, false},
    {"Show", 13, false},
    {"Speak", 14, false},
    {"SetMediaClockTimer", 15, false},
    {"SubscribeButton", 18, false},
    {"UnsubscribeButton", 19, false},
    {"PutFile", 32, false},
    {"DeleteFile", 33, false},
    {"ListFiles", 34, false},
    {"SetAppIcon", 35, false},
    {"SetDisplayLayout", 36, false},
    {"OnHMIStatus", 32768, true},
    {"OnAppInterfaceUnregistered", 32769, true},
    {"OnButtonEvent", 32770, true},
    {"OnButtonPress", 32771, true},
    {"OnVehicleData", 32772, true},
    {"OnCommand", 32773, true},
    {"OnTBTClientState", 32774, true},
    {"OnDriverDistraction", 32775, true},
    {"OnPermissionsChange", 32776, true},
}};

}  // namespace

// The size field is taken from the payload itself and not from header.dataSize, so the two can't
// disagree on the wire.
ns::Data encodeFrame(const Frame& frame) {
    const FrameHeader& h = frame.header;
    ns::Data out;
    out.reserve(kFrameHeaderSize + frame.payload.size());
    // The first byte packs three fields: version in the upper four bits, then the compression
    // flag, then three bits of frame type. Version 1, compressed, with type value 3 gives 0x1B.
    out.push_back(static_cast<std::uint8_t>(h.version << 4 | (h.compressed ? 0x08 : 0) |
                                            (static_cast<std::uint8_t>(h.frameType) & 0x07)));
    out.push_back(static_cast<std::uint8_t>(h.serviceType));
    out.push_back(h.frameInfo);
    out.push_back(h.sessionID);
    putU32(out, static_cast<std::uint32_t>(frame.payload.size()));
    putU32(out, h.messageID);
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    return out;
}

// Wraps a message in one Single frame if it fits, which includes an empty message. Otherwise it
// produces a First frame that announces the size and frame count, followed by the data in
// Consecutive frames. They share service, session and message ID.
std::vector<Frame> framesForMessage(ServiceType service, std::uint8_t sessionID, std::uint32_t messageID,
                                    const ns::Data& message) {
    std::vector<Frame> frames;
    FrameHeader h;
    h.serviceType = service;
    h.sessionID = sessionID;
    h.messageID = messageID;
    if (message.size() <= kMaxFramePayload) {
        h.frameType = FrameType::Single;
        h.dataSize = static_cast<std::uint32_t>(message.size());
        frames.push_back({h, message});
        return frames;
    }
    // Rounds up, so a rest of one byte still gets a frame: two full payloads plus 1 byte give 3.
    // The First frame isn't part of this count.
    const std::size_t count = (message.size() + kMaxFramePayload - 1) / kMaxFramePayload;
    Frame first;
    first.header = h;
    first.header.frameType = FrameType::First;
    putU32(first.payload, static_cast<std::uint32_t>(message.size()));
    putU32(first.payload, static_cast<std::uint32_t>(count));
    first.header.dataSize = 8;
    frames.push_back(std::move(first));
    // With 300 frames, i = 254 is numbered 255, i = 255 starts again at 1, and the last, i = 299,
    // gets 0. Since 0 is skipped when wrapping, it can mark the end without ambiguity.
    for (std::size_t i = 0; i < count; ++i) {
        Frame f;
        f.header = h;
        f.header.frameType = FrameType::Consecutive;
        // Sequence numbers run 1..255 and wrap past 0; the last frame carries 0.
        f.header.frameInfo = i + 1 == count ? 0 : static_cast<std::uint8_t>(i % 255 + 1);
        const std::size_t from = i * kMaxFramePayload;
        const std::size_t to = std::min(message.size(), from + kMaxFramePayload);
        f.payload.assign(message.begin() + static_cast<std::ptrdiff_t>(from),
                         message.begin() + static_cast<std::ptrdiff_t>(to));
        f.header.dataSize = static_cast<std::uint32_t>(f.payload.size());
        frames.push_back(std::move(f));
    }
    return frames;
}

// Heartbeats go out on the Control service and the other kinds on the RPC service. The payload
// stays empty.
Frame controlFrame(ControlKind kind, std::uint8_t sessionID, std::uint32_t messageID) {
    Frame f;
    f.header.frameType = FrameType::Control;
    f.header.serviceType = kind == kHeartbeat ? ServiceType::Control : ServiceType::RPC;
    f.header.frameInfo = kind;
    f.header.sessionID = sessionID;
    f.header.messageID = messageID;
    return f;
}

// When everything so far has been consumed, the buffer is emptied first, so it doesn't grow and no
// bytes have to be moved.
void FrameReader::append(const std::uint8_t* bytes, std::size_t size) {
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

// Takes the next frame out of the buffer. An empty result with bad false means that more bytes are
// needed. With bad true the header is invalid, and as start_ isn't advanced, another call meets
// the same bytes again. One append may bring several frames, so call this until it returns
// nothing.
std::optional<Frame> FrameReader::nextFrame(bool* bad) {
    *bad = false;
    const std::size_t have = buffer_.size() - start_;
    if (have < kFrameHeaderSize) return std::nullopt;
    const std::uint8_t* p = buffer_.data() + start_;
    Frame f;
    f.header.version = p[0] >> 4;
    f.header.compressed = (p[0] & 0x08) != 0;
    const std::uint8_t type = p[0] & 0x07;
    f.header.serviceType = static_cast<ServiceType>(p[1]);
    f.header.frameInfo = p[2];
    f.header.sessionID = p[3];
    f.header.dataSize = getU32(p + 4);
    f.header.messageID = getU32(p + 8);
    // Checked before waiting for the payload, so a header announcing too large a size is refused
    // at once and its data is never collected.
    if (f.header.version < 1 || f.header.version > kProtocolVersion || type > 3 ||
        f.header.dataSize > kMaxFramePayload) {
        *bad = true;
        return std::nullopt;
    }
    f.header.frameType = static_cast<FrameType>(type);
    if (have < kFrameHeaderSize + f.header.dataSize) return std::nullopt;
    f.payload.assign(p + kFrameHeaderSize, p + kFrameHeaderSize + f.header.dataSize);
    start_ += kFrameHeaderSize + f.header.dataSize;
    // Consumed bytes are removed in bulk after 64 KiB instead of after each frame, which would
    // shift the rest of the buffer every time. The payload has been copied by now, so p is no
    // longer needed.
    if (start_ > 65536) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    return f;
}

// Returns a frame when a message is complete, and nothing while parts are outstanding or when bad
// is set. Just one message can be in progress, so a Control, Single or First frame arriving
// between its parts is an error.
std::optional<Frame> MessageAssembler::add(Frame frame, bool* bad) {
    *bad = false;
    switch (frame.header.frameType) {
        case FrameType::Control:
        case FrameType::Single:
            if (collecting_) {
                *bad = true;
                return std::nullopt;
            }
            return frame;
        case FrameType::First: {
            if (collecting_ || frame.payload.size() != 8) {
                *bad = true;
                return std::nullopt;
            }
            total_ = getU32(frame.payload.data());
            remaining_ = getU32(frame.payload.data() + 4);
            // These limits are checked before memory is reserved for the announced size. The
            // announced frames must also be able to hold it: 2 frames for three full payloads are
            // refused. The product is computed in 64 bits because it could overflow 32.
            if (total_ > kMaxMessageSize || remaining_ == 0 ||
                static_cast<std::uint64_t>(remaining_) * kMaxFramePayload < total_) {
                *bad = true;
                return std::nullopt;
            }
            collecting_ = true;
            first_ = frame.header;
            data_.clear();
            data_.reserve(total_);
            return std::nullopt;
        }
        case FrameType::Consecutive: {
            if (!collecting_ || frame.header.sessionID != first_.sessionID ||
                data_.size() + frame.payload.size() > total_) {
                *bad = true;
                return std::nullopt;
            }
            data_.insert(data_.end(), frame.payload.begin(), frame.payload.end());
            --remaining_;
            const bool last = frame.header.frameInfo == 0;
            // The end is signalled twice, by a frameInfo of 0 and by the count reaching zero. Both
            // must happen on the same frame, or a part was lost or added.
            if (last != (remaining_ == 0)) {
                *bad = true;
                return std::nullopt;
            }
            if (!last) return std::nullopt;
            collecting_ = false;
            if (data_.size() != total_) {
                *bad = true;
                return std::nullopt;
            }
            Frame whole;
            // The result looks like a Single frame with the First frame's session and message ID,
            // so the receiver needn't know that the message was split.
            whole.header = first_;
            whole.header.frameType = FrameType::Single;
            whole.header.dataSize = total_;
            whole.payload = std::move(data_);
            data_ = {};
            return whole;
        }
    }
    *bad = true;
    return std::nullopt;
}

std::optional<std::uint32_t> functionIDOfName(std::string_view name) {
    for (const auto& f : kFunctions)
        if (name == f.name) return f.id;
    return std::nullopt;
}

// The notification flag must agree with the message type. ID 32773 is OnCommand for a notification
// but gives an empty string for a request, which decodeRPC then rejects.
std::string nameOfFunctionID(std::uint32_t id, RPCType type) {
    for (const auto& f : kFunctions)
        if (f.id == id && f.notification == (type == RPCType::Notification)) return f.name;
    return {};
}

// Lays out a 12-byte header, the JSON parameters and then the raw bulk data. Returns nothing if
// the name isn't in the table. Parameters that aren't a dictionary are written as an empty one.
std::optional<ns::Data> encodeRPC(const RPCMessage& message) {
    const auto id = functionIDOfName(message.name);
    if (!id) return std::nullopt;
    const std::string json = ns::json::write(message.parameters.isDictionary() ? message.parameters
                                                                               : ns::Value::emptyDictionary());
    ns::Data out;
    out.reserve(12 + json.size() + message.bulkData.size());
    // The upper four bits hold the type and the other 28 the function ID. Type value 2 with ID
    // 32773 gives 0x20008005.
    putU32(out, static_cast<std::uint32_t>(message.type) << 28 | (*id & 0x0FFFFFFF));
    putU32(out, static_cast<std::uint32_t>(message.correlationID));
    putU32(out, static_cast<std::uint32_t>(json.size()));
    out.insert(out.end(), json.begin(), json.end());
    out.insert(out.end(), message.bulkData.begin(), message.bulkData.end());
    return out;
}

// Reverses encodeRPC and returns nothing for a short payload, an unknown type or function, or JSON
// that isn't a dictionary.
std::optional<RPCMessage> decodeRPC(const ns::Data& payload) {
    if (payload.size() < 12) return std::nullopt;
    const std::uint32_t word = getU32(payload.data());
    const std::uint8_t type = static_cast<std::uint8_t>(word >> 28);
    if (type > 2) return std::nullopt;
    RPCMessage m;
    m.type = static_cast<RPCType>(type);
    m.name = nameOfFunctionID(word & 0x0FFFFFFF, m.type);
    if (m.name.empty()) return std::nullopt;
    m.correlationID = getU32(payload.data() + 4);
    const std::uint32_t jsonSize = getU32(payload.data() + 8);
    // The subtraction can't wrap around, because payloads under 12 bytes were turned away above.
    if (jsonSize > payload.size() - 12) return std::nullopt;
    const std::string_view json(reinterpret_cast<const char*>(payload.data() + 12), jsonSize);
    if (jsonSize > 0) {
        auto parsed = ns::json::parse(json);
        if (!parsed || !parsed->isDictionary()) return std::nullopt;
        m.parameters = std::move(*parsed);
    }
    // Whatever follows the JSON is bulk data. A payload of 112 bytes with 60 bytes of JSON leaves
    // 112 - 12 - 60 = 40.
    m.bulkData.assign(payload.begin() + 12 + jsonSize, payload.end());
    return m;
}

}  // namespace sdl
