#pragma once
// A signed-in player's device with a window and the program's installers, whose backend is the test:
// every request waits until the test answers it with a reply of its own making, so that each of the
// tournament's states can be shown exactly.

#include "account/GameSession.h"
#include "app/Installers.h"
#include "support/device/HeldTransport.h"
#include "support/device/TestDevice.h"
#include "support/ui/ScreenDriver.h"
#include "ui/Button.h"
#include "ui/DeviceWindow.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <memory>

namespace Velkaro::Testing
{

inline QString TournamentShot(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens/tournament"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

class TournamentScreenTest : public ::testing::Test
{
protected:
    static constexpr const char* StatePath = "/api/tournaments/state";
    static constexpr const char* JoinPath = "/api/tournaments/join";
    static constexpr const char* LeavePath = "/api/tournaments/leave";

    TournamentScreenTest()
    {
        auto transport = std::make_unique<HeldTransport>();
        http = transport.get();
        Runtime().SetHttp(std::move(transport));
        Runtime().GetLog().AddSink([this](const Engine::LogLine& line) { log << line.text; });
        window = std::make_unique<UI::DeviceWindow>(Runtime());
        screen = std::make_unique<ScreenDriver>(device, *window);
    }

    Engine::Runtime& Runtime() { return device.Runtime(); }
    App::GameSession& Session() { return App::GameSession::EnsureExists(Runtime()); }

    void SignIn(const QString& userId = QStringLiteral("u-7"), const QString& displayName = QStringLiteral("سلمى"))
    {
        Session().SetLoginSession(
            Backend::AuthUserDto{.id = userId, .username = QStringLiteral("salma"), .displayName = displayName},
            QStringLiteral("token-7"));
    }
    void Open(const QString& scene)
    {
        window->Window().show();
        Runtime().Start(App::ProgramInstallers(), scene);
        device.RunFor(0.2);
    }

    // The requests to the path that wait for an answer, oldest first.
    std::vector<std::shared_ptr<HeldTransport::Held>> Waiting(const char* path)
    {
        std::vector<std::shared_ptr<HeldTransport::Held>> found;
        for (const auto& held : http->held)
            if (!held->cancelled && held->done && held->request.url.contains(QLatin1String(path)))
                found.push_back(held);
        return found;
    }
    // Waits for a request to the path and answers it; false when none came.
    bool Answer(const char* path, const QByteArray& body, int status = 200, double maxSeconds = 4)
    {
        if (!device.RunUntil([&] { return !Waiting(path).empty(); }, maxSeconds))
            return false;
        std::shared_ptr<HeldTransport::Held> held = Waiting(path).front();
        Engine::HttpReply reply = HeldTransport::Ok(body);
        reply.status = status;
        auto done = std::move(held->done);
        held->done = nullptr;
        done(std::move(reply));
        device.RunFor(0.1);
        return true;
    }
    bool AnswerState(const QByteArray& body) { return Answer(StatePath, body); }

    Engine::Object* Find(QStringView name) { return Runtime().Find(name, Engine::NameRule::Exact, true); }
    bool IsShown(QStringView name)
    {
        const Engine::Object* object = Find(name);
        return object && object->ActiveInHierarchy();
    }
    QString TextOf(QStringView name)
    {
        Engine::Object* object = Find(name);
        const UI::Text* text = object ? object->GetComponentInChildren<UI::Text>(true) : nullptr;
        return text ? Plain(text->Value()) : QString();
    }
    // A text as it reads, without the marks that lay it out right to left.
    static QString Plain(QString text)
    {
        text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]")));
        return text;
    }
    bool IsInteractable(QStringView name)
    {
        Engine::Object* object = Find(name);
        const UI::Button* button = object ? object->GetComponent<UI::Button>() : nullptr;
        return button && button->IsInteractable();
    }
    int CountLogged(QStringView text) const
    {
        return int(std::ranges::count_if(log, [&](const QString& line) { return line.contains(text); }));
    }
    void Tap(QStringView name)
    {
        ASSERT_TRUE(screen->Tap(name)) << name.toString().toStdString() << " is not on the screen";
        device.RunFor(0.1);
    }
    // The tournaments' item of the lobby's carousel is usable in the centre alone: a swipe to the right
    // brings it there from the left.
    void TapTournaments()
    {
        const UI::Button* button = Find(u"BTN_Tournaments")->GetComponent<UI::Button>();
        if (!button->CanBeUsed())
        {
            ASSERT_TRUE(screen->Drag(u"PNL_LobbyFeatureCarousel", QPointF(420, 0)));
            device.RunFor(0.5);
        }
        Tap(u"BTN_Tournaments");
    }
    bool InScene(QStringView scene) { return Runtime().ActiveScene().Name() == scene; }

    TestDevice device{1, false};
    HeldTransport* http = nullptr;
    std::unique_ptr<UI::DeviceWindow> window;
    std::unique_ptr<ScreenDriver> screen;
    QStringList log;
};

} // namespace Velkaro::Testing
