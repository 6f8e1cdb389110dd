/*
 * Builds everything a backend test needs and lets it play the server by hand. A test passes a
 * routine to Start, looks at the waiting request through LastRequest, and ends it with Answer,
 * which also runs a frame so that the routine can go on to its callbacks. Keep and KeepError store
 * what the callbacks receive, and logLines collects the log from before the client exists.
 */
#pragma once
// A device with a client, a held transport and the device's log captured, for the backend's tests.

#include "support/device/HeldTransport.h"
#include "support/device/TestDevice.h"

#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "engine/system/Environment.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

namespace Velkaro::Backend
{

inline const QString TestBaseUrl = QStringLiteral("https://api.example.test");
inline const QString PlayerToken = QStringLiteral("tok-3f9a");

// Owns the routines that the tests start, so destroying its object ends them, as it would when a
// screen closes.
class Caller : public Engine::Component
{
};

class BackendFixture : public ::testing::Test
{
protected:
    explicit BackendFixture(QStringList arguments = {})
    {
        Engine::Runtime& runtime = device.Runtime();
        // The address is given with a trailing slash, while the tests expect joined paths with a
        // single one.
        runtime.SetEnvironment(Engine::Environment(arguments, {{"VKR_PRODUCTION_BASE_URL", TestBaseUrl + "/"}}));
        auto transport = std::make_unique<Testing::HeldTransport>();
        // The runtime takes ownership of the transport in the next step; this pointer stays usable
        // only as long as the runtime keeps it.
        held = transport.get();
        runtime.SetHttp(std::move(transport));
        runtime.GetLog().SetFilter(Engine::LogLevel::Info);
        runtime.GetLog().AddSink([this](const Engine::LogLine& line) { logLines.push_back(line.text); });
        // Comes after the environment, the transport and the sink, so that the client finds its
        // address and its first log lines are caught.
        client = &BackendClient::Ensure(runtime);
        callerObject = &runtime.CreateObject("Lobby");
        caller = &callerObject->AddComponent<Caller>();
    }

    void Start(Engine::Routine routine) { caller->StartRoutine(std::move(routine)); }

    // Needs at least one request to have been sent; back() on an empty list is undefined.
    const Engine::HttpRequest& LastRequest() const { return held->held.back()->request; }

    // Answers the last request and lets the routine go on.
    void Answer(Engine::HttpReply reply)
    {
        // The reply only reaches the routine's continuation once a frame runs, so both steps
        // belong together.
        held->held.back()->done(std::move(reply));
        device.Frame();
    }
    void AnswerOk(QByteArray body) { Answer(Testing::HeldTransport::Ok(std::move(body))); }
    static Engine::HttpReply Status(int status, QByteArray body, QString error = {})
    {
        Engine::HttpReply reply;
        // Statuses from 400 up count as protocol errors, as a real transport would report them:
        // 204 is a success, 409 is not.
        reply.outcome = status < 400 ? Engine::HttpOutcome::Success : Engine::HttpOutcome::ProtocolError;
        reply.status = status;
        reply.body = std::move(body);
        reply.error = std::move(error);
        return reply;
    }

    // Callbacks that note what reached them.
    template <class T>
    OnSuccess<T> Keep(std::optional<T>& into)
    {
        // Holds a reference, so the optional must outlive the routine that was given this
        // callback.
        return [&into](T reply) { into = std::move(reply); };
    }
    OnError KeepError()
    {
        return [this](QString text) { error = std::move(text); };
    }

    QString AllLog() const { return logLines.join(u'\n'); }

    Testing::TestDevice device;
    Testing::HeldTransport* held = nullptr;
    BackendClient* client = nullptr;
    Engine::Object* callerObject = nullptr;
    Caller* caller = nullptr;
    QStringList logLines;
    std::optional<QString> error;
};

} // namespace Velkaro::Backend
