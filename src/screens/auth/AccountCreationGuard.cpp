/*
 * Decides whether registration is refused and, if so, puts up a panel that says why. Showing first
 * looks for a panel already in the runtime and builds one only when none is found, so later calls
 * can reuse it. Either way the panel goes through the same binding, which sets the message and
 * wires the close button.
 */
#include "screens/auth/AccountCreationGuard.h"

#include "account/GameSession.h"
#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Screen.h"
#include "ui/Text.h"

namespace Velkaro::Auth
{

namespace
{

using namespace Qt::Literals::StringLiterals;

// Depth-first search that tests the root itself first; null when nothing below it has the name.
Engine::Object* FindNamedUnder(Engine::Object& root, QStringView name)
{
    if (root.Name() == name)
        return &root;
    for (const auto& child : root.Children())
        if (Engine::Object* found = FindNamedUnder(*child, name))
            return found;
    return nullptr;
}

void HidePanel(Engine::Object* panel)
{
    if (panel)
        panel->SetActive(false);
}

// The message and the close button of a panel, found or made.
void BindPanel(Engine::Object& panel)
{
    if (Engine::Object* message = FindNamedUnder(panel, QString::fromLatin1(AccountCreationGuard::MessageTextName)))
        if (auto* text = message->GetComponent<UI::Text>())
            text->SetText(AccountCreationGuard::BlockedMessage);
    if (Engine::Object* close = FindNamedUnder(panel, QString::fromLatin1(AccountCreationGuard::CloseButtonName)))
        if (auto* button = close->GetComponent<UI::Button>())
        {
            // Binding runs again on each showing, so old handlers are cleared first or they would
            // pile up. This also drops handlers added elsewhere.
            button->onClick.Clear();
            // The handler keeps a handle instead of a raw pointer, and HidePanel tests what it
            // yields.
            button->onClick.Add(Engine::HandlerId(&panel),
                                [handle = Engine::Handle<Engine::Object>(&panel)] { HidePanel(handle.Get()); });
        }
}

Engine::Object* FindPanel(Engine::Runtime& runtime)
{
    return runtime.Find(QString::fromLatin1(AccountCreationGuard::PanelName), Engine::NameRule::Exact, true);
}

Engine::Object* BuildPanel(Engine::Runtime& runtime)
{
    Engine::Object* canvas = UI::FirstCanvas(runtime);
    // A canvas is created only when none exists and the screen has a frame; otherwise there is no
    // parent and the result is null.
    if (!canvas && UI::Screen::Frame(runtime))
    {
        canvas = &runtime.CreateObject(u"Canvas"_s);
        canvas->AddComponent<UI::Canvas>();
    }
    Engine::Object* panel =
        canvas ? UI::MakePanel(runtime, QString::fromLatin1(AccountCreationGuard::PanelFile), canvas) : nullptr;
    if (panel)
    {
        BindPanel(*panel);
        // A new panel starts hidden, and ShowBlockedPanel turns it on.
        panel->SetActive(false);
    }
    return panel;
}

} // namespace

const QString AccountCreationGuard::BlockedMessage = u"لا تستطيع إنشاء حساب لأن لديك حساب بالفعل"_s;

bool AccountCreationGuard::IsAccountCreationBlocked(Engine::Runtime& runtime)
{
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    // Either condition is enough, so signing out does not lift the block.
    return session.IsLoggedIn() || session.HasUsedAccountOnThisDevice();
}

bool AccountCreationGuard::ShowBlockedPanelIfNeeded(Engine::Runtime& runtime)
{
    if (!IsAccountCreationBlocked(runtime))
        return false;
    ShowBlockedPanel(runtime);
    return true;
}

void AccountCreationGuard::ShowBlockedPanel(Engine::Runtime& runtime)
{
    Engine::Object* panel = FindPanel(runtime);
    if (panel)
        BindPanel(*panel);
    else
        panel = BuildPanel(runtime);
    if (!panel)
    {
        runtime.GetLog().Warning("[AccountCreationGuard] Could not create account-exists panel.");
        return;
    }
    panel->SetActive(true);
    // Moved behind its siblings in order, so that it comes last among them.
    panel->SetAsLastSibling();
}

void AccountCreationGuard::BindScenePanelIfPresent(Engine::Runtime& runtime)
{
    if (Engine::Object* panel = FindPanel(runtime))
    {
        BindPanel(*panel);
        panel->SetActive(false);
    }
}

} // namespace Velkaro::Auth
