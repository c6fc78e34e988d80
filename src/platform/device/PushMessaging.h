#pragma once
// PushMessaging: the desktop stand-in for the phone's push-messaging client.
//
// There is no push service here: registration yields a local token (random,
// one per run), and no message ever arrives unless a test injects one. Both
// are delivered as the real client delivers them: on the main thread, at a
// later frame, never inside the call that subscribed or injected. A handler
// added after the token is known still receives it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Ostrel::Platform {

struct PushNotification {
    std::string title;
    std::string body;
};

struct PushMessage {
    // The sender this stand-in names in its own messages.
    static constexpr const char* LocalSender = "local";

    std::string from = LocalSender;                 // the sender
    std::string messageId;
    std::map<std::string, std::string> data;
    std::optional<PushNotification> notification;   // absent for a data-only message
};

class PushMessaging {
public:

    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    // ---- Subscriptions -----------------------------------------------------
    static std::uint64_t OnTokenReceived(TokenHandler handler);
    static std::uint64_t OnMessageReceived(MessageHandler handler);
    static void Remove(std::uint64_t subscription);

    // The registration token of this run.
    static std::string Token();

    // ---- Test hooks --------------------------------------------------------
    // Delivers the message to the handlers present at the next frame.
    static void InjectMessageForTests(PushMessage message);
    static void ResetForTests();
};

} // namespace Ostrel::Platform
