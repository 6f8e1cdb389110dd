#pragma once
// Phones of a test world with a window each, started as the program starts on the start screen,
// against the world's local backend. Phones made one after the other share one data folder (the
// settings and the protected store), so a later phone is the same phone restarted.

#include "support/device/PhoneDevice.h"
#include "support/realtime/World.h"
#include "support/ui/WindowedPhone.h"

#include "account/GameSession.h"
#include "account/RuntimeLogFilter.h"
#include "app/Installers.h"
#include "screens/auth/LoginExitButtonBinder.h"
#include "screens/common/ForcedUpdateGuard.h"
#include "screens/common/GameSceneAuthButtonsBinder.h"
#include "screens/common/InternalAvatarSelectorUI.h"
#include "screens/common/LobbySupportButtonBinder.h"
#include "screens/common/SignInScreens.h"
#include "screens/common/StoredSessionAutoLoginGuard.h"
#include "ui/DeviceWindow.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

// Texts in failure messages as they read.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Velkaro::Auth
{

// Where screenshots go to be looked at.
inline QString ShotPath(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens/sign-in"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

// The program's installers, with those of the sign-in screens that it does not list yet.
inline std::vector<Engine::Installer> SignInInstallers()
{
    using Engine::LoadPoint;
    const std::vector<Engine::Installer> ours = {
        {LoadPoint::BeforeSceneLoad, "ForcedUpdateGuard.Install", &UI::ForcedUpdateGuard::Install},
        {LoadPoint::AfterSceneLoad, "SignInScreens.Install", &UI::SignInScreens::Install},
        {LoadPoint::AfterSceneLoad, "GameSceneAuthButtonsBinder.Initialize",
         &UI::GameSceneAuthButtonsBinder::Initialize},
        {LoadPoint::AfterSceneLoad, "StoredSessionAutoLoginGuard.Install", &UI::StoredSessionAutoLoginGuard::Install},
        {LoadPoint::AfterSceneLoad, "LoginExitButtonBinder.BindOnSceneLoad", &LoginExitButtonBinder::BindOnSceneLoad},
        {LoadPoint::AfterSceneLoad, "LobbySupportButtonBinder.Install", &UI::LobbySupportButtonBinder::Install},
        {LoadPoint::AfterSceneLoad, "InternalAvatarSelectorUI.Install", &UI::InternalAvatarSelectorUI::Install},
    };
    std::vector<Engine::Installer> all(App::ProgramInstallers().begin(), App::ProgramInstallers().end());
    for (const Engine::Installer& installer : ours)
        if (std::ranges::none_of(
                all, [&](const Engine::Installer& listed) { return std::string_view(listed.name) == installer.name; }))
            all.push_back(installer);
    return all;
}

// A phone of the world with a window, on the program's start screen; the links it was asked to open
// are on its device.
struct Phone : Testing::WindowedPhone
{
    Testing::PhoneDevice* platform = nullptr;

    App::GameSession& Session() { return App::GameSession::EnsureExists(Runtime()); }
    Engine::Object* Find(QStringView name) { return Runtime().Find(name, Engine::NameRule::Exact, true); }
    bool IsShown(QStringView name)
    {
        Engine::Object* object = Find(name);
        return object && object->ActiveInHierarchy();
    }
    QString TextOf(QStringView name)
    {
        Engine::Object* object = Find(name);
        const UI::Text* text = object ? object->GetComponent<UI::Text>() : nullptr;
        return text ? text->Value() : QString();
    }
    // Taps a field and types into it.
    void Fill(QStringView field, const QString& text)
    {
        ASSERT_TRUE(screen->Tap(field)) << field.toString().toStdString();
        screen->Type(text);
    }
};

class SignInFixture : public ::testing::Test
{
protected:
    // The phone as it starts now, on the start screen; a later call is the same phone restarted (the
    // earlier one is hidden and left idle).
    Phone& StartPhone(const std::function<void(Engine::Runtime&)>& beforeStart = {})
    {
        if (!phones.empty())
            phones.back()->window->Window().hide();
        auto& phone = *phones.emplace_back(std::make_unique<Phone>());
        phone.Prepare(world.AddBackendDevice(false), folder.path());
        Engine::Runtime& runtime = phone.Runtime();
        runtime.GetSettings().SetInt(QString::fromLatin1(App::RuntimeLogFilter::VerboseLogsKey), 1); // keeps every line
        auto platform =
            std::make_unique<Testing::PhoneDevice>(QStringLiteral("phone-7f3a"), Testing::PhoneDevice::Links::Opened);
        phone.platform = platform.get();
        runtime.SetDevice(std::move(platform));
        phone.OpenWindow();
        if (beforeStart)
            beforeStart(runtime);
        runtime.Start(installers, QStringLiteral("GameScene"));
        Settle();
        return phone;
    }

    // A failed test shows what each phone logged.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (const auto& phone : phones)
            for (const QString& line : phone->log)
                std::fprintf(stderr, "  | %s\n", qPrintable(line));
    }

    // Lets the backend answer and the screens follow.
    void Settle(double seconds = 1) { world.RunFor(seconds); }
    bool SettleUntil(const std::function<bool()>& condition, double seconds = 10)
    {
        return world.RunUntil(condition, seconds);
    }

    // An operator call of the world's backend, with the monitor token.
    QJsonObject Operator(const QString& target, const QJsonObject& body)
    {
        LocalBackend::Request request{
            .method = "POST", .target = target, .headers = {}, .body = QJsonDocument(body).toJson()};
        request.headers.emplace_back("Authorization", "Bearer " + Testing::LocalRelay::MonitorToken.toLatin1());
        const LocalBackend::Reply reply = world.EnableBackend().Logic().Handle(request);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return QJsonDocument::fromJson(reply.body).object();
    }
    // A call of the backend as a device would send it.
    LocalBackend::Reply Call(const QByteArray& method, const QString& target, const QJsonObject& body = {})
    {
        LocalBackend::Request request{.method = method,
                                      .target = target,
                                      .headers = {},
                                      .body = method == "GET" ? QByteArray() : QJsonDocument(body).toJson()};
        return world.EnableBackend().Logic().Handle(request);
    }

    QTemporaryDir folder;
    Testing::World world;
    std::vector<Engine::Installer> installers = SignInInstallers();
    std::vector<std::unique_ptr<Phone>> phones;
};

} // namespace Velkaro::Auth
