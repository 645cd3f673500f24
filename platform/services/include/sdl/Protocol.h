#pragma once
// The wire form of the head-unit link: frames and RPC messages.
//
// A frame is a 12-byte header and a payload:
//   byte 0      version << 4 | compressed << 3 | frame type
//   byte 1      service type (0x00 control, 0x07 RPC, 0x0F bulk)
//   byte 2      frame info (control: the control kind; consecutive: the
//               sequence number, 0 on the last frame)
//   byte 3      session id
//   bytes 4-7   payload size, big-endian
//   bytes 8-11  message id, big-endian
// A message longer than one frame goes as a first frame (payload: total size
// and count of consecutive frames, each 4 bytes big-endian) and that many
// consecutive frames.
//
// An RPC message is a 12-byte binary header (RPC type in the top 4 bits and
// the function id in the low 28 bits of the first word, the correlation id,
// the JSON size; all big-endian), the parameters as JSON and the bulk data.
//
// Client and simulator share this file; its function-id table is the one
// place where names meet numbers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Data.h"
#include "ns/Value.h"

namespace sdl {

inline constexpr std::uint8_t kProtocolVersion = 2;
inline constexpr std::size_t kFrameHeaderSize = 12;
inline constexpr std::size_t kMaxFramePayload = 1488;
// A peer announcing more than this is not speaking the protocol.
inline constexpr std::size_t kMaxMessageSize = 16u * 1024 * 1024;

enum class FrameType : std::uint8_t { Control = 0, Single = 1, First = 2, Consecutive = 3 };
enum class ServiceType : std::uint8_t { Control = 0x00, RPC = 0x07, Bulk = 0x0F };
enum ControlKind : std::uint8_t {
    kHeartbeat = 0x00,
    kStartSession = 0x01,
    kStartSessionACK = 0x02,
    kStartSessionNACK = 0x03,
    kEndSession = 0x04,
};

struct FrameHeader {
    std::uint8_t version = kProtocolVersion;
    bool compressed = false;
    FrameType frameType = FrameType::Single;
    ServiceType serviceType = ServiceType::RPC;
    std::uint8_t frameInfo = 0;
    std::uint8_t sessionID = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t messageID = 0;
};

struct Frame {
    FrameHeader header;
    ns::Data payload;
};

ns::Data encodeFrame(const Frame& frame);
// The frames of one message of a session: one single frame, or a first frame
// and its consecutive frames.
std::vector<Frame> framesForMessage(ServiceType service, std::uint8_t sessionID, std::uint32_t messageID,
                                    const ns::Data& message);
Frame controlFrame(ControlKind kind, std::uint8_t sessionID, std::uint32_t messageID = 0);

// Cuts a byte stream into frames and joins multi-frame messages.
class FrameReader {
public:
    void append(const std::uint8_t* bytes, std::size_t size);
    // The next whole frame; nullopt when more bytes are needed. *bad when the
    // stream is not frames (wrong version, oversized payload).
    std::optional<Frame> nextFrame(bool* bad);

private:
    ns::Data buffer_;
    std::size_t start_ = 0;
};

// Joins the payloads of multi-frame messages; a single frame passes through.
class MessageAssembler {
public:
    // The whole message once its last frame is in; *bad on a broken sequence.
    std::optional<Frame> add(Frame frame, bool* bad);

private:
    bool collecting_ = false;
    FrameHeader first_;
    std::uint32_t total_ = 0;
    std::uint32_t remaining_ = 0;
    ns::Data data_;
};

enum class RPCType : std::uint8_t { Request = 0, Response = 1, Notification = 2 };

// One RPC: its kind, function name, correlation id (unused in
// notifications), parameters (a dictionary) and bulk data.
struct RPCMessage {
    RPCType type = RPCType::Request;
    std::string name;
    long long correlationID = 0;
    ns::Value parameters = ns::Value::emptyDictionary();
    ns::Data bulkData;

    const ns::Value& operator[](std::string_view key) const { return parameters[key]; }
    void set(std::string_view key, ns::Value value) { parameters.set(key, std::move(value)); }
    // Responses: "success" and "resultCode".
    bool success() const { return parameters["success"].boolValue(); }
    std::string resultCode() const { return parameters["resultCode"].stringValue(); }
};

// The function id of a name (requests and responses share one id);
// nullopt for a name not in the table.
std::optional<std::uint32_t> functionIDOfName(std::string_view name);
// The name of a function id of that kind; "" when unknown.
std::string nameOfFunctionID(std::uint32_t id, RPCType type);

// The RPC payload; nullopt for a name outside the table.
std::optional<ns::Data> encodeRPC(const RPCMessage& message);
// nullopt for a payload that is no RPC of the table.
std::optional<RPCMessage> decodeRPC(const ns::Data& payload);

}  // namespace sdl
