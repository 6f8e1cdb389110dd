/*
 * Runs the tournament part of the main menu: a dialog that asks before entering, a waiting panel
 * with the roster, and an overlay while the tables are being prepared. A polling routine fetches
 * the player's state; its replies and those of a join go through ApplyState, which redraws the
 * panels and, once a match is playing, hands over to the table launcher. Running flags keep
 * requests apart, and a revision counter drops a poll answer that a join or leave has overtaken.
 * Routines outlive their waits, so they take the view from its handle again afterwards.
 */
#include "screens/tournament/TournamentLobbyUI.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/text/Blank.h"
#include "launch/OstrelTableLauncher.h"
#include "rules/Card.h"
#include "screens/common/InternalAvatarSelectorUI.h"
#include "screens/common/ScreenObjects.h"
#include "screens/tournament/TournamentClientContext.h"
#include "screens/tournament/TournamentText.h"
#include "ui/AvatarSpriteResolver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Node.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <type_traits>

namespace Velkaro::UI
{

using Backend::TournamentRosterPlayerDto;
using Backend::TournamentStateResponseDto;

namespace
{
// Holds no data: the address of its instance in the runtime's statics identifies the scene-load
// handler, so the handler does not depend on any one view.
struct Installed
{
};

// The dialog's frame is 720 by 700 units expanded over the design frame: 1.5 design units to one.
constexpr double ConfirmationUnits = 1.5;

// The Arabic literals are UTF-8 bytes; read as Latin-1, as the object names are, they would come
// out garbled.
QString Text8(const char* text)
{
    return QString::fromUtf8(text);
}

const QString WaitingForPlayer = Text8("بانتظار لاعب");
const QString NotSignedIn = Text8("يجب تسجيل الدخول أولاً.");
const QString Unavailable = Text8("البطولات غير متاحة حالياً.");
const QString Registering = Text8("جاري تسجيلك في البطولة...");
const QString DefaultTitle = Text8("بطولة Quenzal");
// The fee and the prize read like this until a reply brings a tournament or a config to take the
// amounts from.
const QString UnknownFee = Text8("رسوم الدخول: ...");
const QString UnknownPrize = Text8("الجائزة: ...");

using Engine::IsBlank;

double Now(Engine::Runtime& runtime)
{
    return runtime.GetClock().RealTime();
}

// Null stands for both "no session" and "not signed in", so callers need a single test.
const App::GameSession* SignedIn(Engine::Runtime& runtime)
{
    const App::GameSession* session = App::GameSession::Instance(runtime);
    return session && session->IsLoggedIn() ? session : nullptr;
}

// "Registered": an active tournament and a participant record.
bool IsRegistered(const TournamentStateResponseDto& reply)
{
    return reply.active && reply.participant.has_value();
}

// Without a participant the result is empty and equals none of the status names it is compared
// with.
QString ParticipantStatus(const TournamentStateResponseDto& reply)
{
    return reply.participant ? reply.participant->status : QString();
}

// A part of a built panel: the field that holds it and its name.
template <class T>
struct Part
{
    Engine::Handle<T>& field;
    QStringView name;
};

// Each field gets its part under the root, none when it is missing: a text on the named object or
// under it, any other part on the named object itself.
template <class T>
void FindParts(Engine::Object& root, std::initializer_list<Part<T>> parts)
{
    for (const Part<T>& part : parts)
    {
        Engine::Object* object = FindLiveUnder(root, part.name);
        // The choice has to be made at compile time: the text found by TextOn could not be
        // assigned to a handle of another part type.
        if constexpr (std::is_same_v<T, Text>)
            part.field = TextOn(object);
        else
            part.field = object ? object->GetComponent<T>() : nullptr;
    }
}

// Binds a click to one of the lobby's operations once: an earlier binding of the same tag goes first.
// The operation runs only while the lobby lives.
void Bind(Button* button, TournamentLobbyUI* lobby, int tag, void (TournamentLobbyUI::*operation)())
{
    // A panel may lack a button; there is then nothing to bind. The tags in use are 0 for the
    // menu's button, 1 to 3 for the waiting panel and 4 and 5 for the dialog, and a new binding
    // needs a tag of its own so that it does not replace another on the same button.
    if (!button)
        return;
    button->onClick.Remove(Engine::HandlerId(lobby, tag));
    button->onClick.Add(Engine::HandlerId(lobby, tag), [self = Engine::Handle<TournamentLobbyUI>(lobby), operation] {
        if (TournamentLobbyUI* shown = self.Get())
            (shown->*operation)();
    });
}

// Compares squared lengths, so the limit is a distance of 0.00001 units: an offset of (0.000006,
// 0.000006) gives 7.2e-11 and counts as near, while (0.00002, 0) gives 4e-10 and does not.
bool Near(QPointF a, QPointF b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y() < 1e-10;
}
} // namespace

// ---- Creation

void TournamentLobbyUI::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
}

// A view already in the scene is kept, because a second one would poll the backend beside it and
// bind the same buttons again.
void TournamentLobbyUI::EnsureForScene(Engine::Scene& scene)
{
    if (scene.Name() == MainMenuSceneName && !scene.FindComponent<TournamentLobbyUI>(true))
        scene.CreateObject(QString::fromLatin1(ObjectName)).AddComponent<TournamentLobbyUI>();
}

// The order matters: a request ends at once without the backend client, and a reply writes into
// the labels of the panel, so both are set up before the polling routine starts. The client is
// shared: one that already exists in the runtime is used before a new one is created.
void TournamentLobbyUI::Start()
{
    Engine::Runtime& runtime = GetRuntime();
    Backend::BackendClient* client = runtime.FindComponent<Backend::BackendClient>(true);
    if (!client)
        client = &runtime.CreateObject(QString::fromLatin1(Backend::BackendClient::ObjectName))
                      .AddComponent<Backend::BackendClient>();
    _backend = client;
    BindTournamentButton();
    if (!BindDesignedPanel())
        BuildPanel();
    StartRoutine(PollState(this));
    StartRoutine(RotateInstructions(this));
}

// Updates stop while the view is disabled, so a panel that is still showing has to ask for them
// again here.
void TournamentLobbyUI::OnEnable()
{
    WantUpdates(IsShown(_panel) || IsShown(_confirmation) || IsShown(_preparingPanel));
}

// The overlay is made on an overlay canvas and not under this object, so it would stay on the
// screen, no longer moving, if it were not hidden here.
void TournamentLobbyUI::OnDisable()
{
    WantUpdates(false);
    SetPreparingPanel(false);
}

// The menu's own button gets its handler taken off. The handlers on the panel's and the dialog's
// buttons stay, but they hold a handle and do nothing once the view is gone.
void TournamentLobbyUI::OnDestroy()
{
    if (Button* button = _tournamentButton.Get())
        button->onClick.Remove(Engine::HandlerId(this, 0));
}

// Before the frame is drawn: the designed panel back at its authored place, the dialog and the
// overlay fitted to the screen. Only while one of them shows.
void TournamentLobbyUI::Update()
{
    RestoreWaitingPanelLayout();
    FitConfirmation();
    FitPreparingDialog();
    // Whatever shows a panel asks for updates again: ShowPanel, ShowWaitingPanel and
    // SetPreparingPanel. A new panel that needs fitting must do the same and be added to this test
    // and to the one in OnEnable.
    if (!IsShown(_panel) && !IsShown(_confirmation) && !IsShown(_preparingPanel))
        WantUpdates(false);
}

// A handle can still lead to an object that is already marked as destroyed, hence the second test.
// A panel under a hidden parent counts as not shown, even when it is active itself.
bool TournamentLobbyUI::IsShown(const Engine::Handle<Engine::Object>& object) const
{
    const Engine::Object* found = object.Get();
    return found && !found->IsDestroyed() && found->ActiveInHierarchy();
}

// ---- Finding and building the panels

Engine::Object* TournamentLobbyUI::FindSceneObject(const QString& name) const
{
    return GetRuntime().Find(name, Engine::NameRule::Exact, true);
}

// Looks for the component on the named object itself, not below it. Null when there is no panel,
// no such object or no such component, so a caller can try a second name.
template <class T>
T* TournamentLobbyUI::FindPanelComponent(QStringView name) const
{
    Engine::Object* panel = _panel.Get();
    Engine::Object* object = panel ? FindLiveUnder(*panel, name) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

void TournamentLobbyUI::BindTournamentButton()
{
    Engine::Object* object = FindSceneObject(QString::fromLatin1(TournamentButtonName));
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    // Without the button the dialog cannot be opened from the menu, but polling goes on, and a
    // player who is already registered is still taken to the match.
    if (!button)
    {
        GetRuntime().GetLog().Warning("[Tournament] BTN_Tournaments was not found.");
        return;
    }
    _tournamentButton = button;
    Bind(button, this, 0, &TournamentLobbyUI::ShowPanel);
}

// Looks for the two designed panels by name and returns false when the scene has neither, which
// makes Start build one from the file instead. A found panel is accepted even when parts are
// missing; their fields stay empty.
bool TournamentLobbyUI::BindDesignedPanel()
{
    Engine::Object* panel = FindSceneObject(QString::fromLatin1(DesignedPanelName));
    if (!panel)
        panel = FindSceneObject(QString::fromLatin1(AvailablePanelName));
    if (!panel)
        return false;
    _panel = panel;

    // The layout is recorded before this view changes anything on the panel. The walk covers the
    // root and everything below it, and RestoreWaitingPanelLayout later puts each rectangle back
    // to these values.
    _waitingPanelLayout.clear();
    const std::function<void(Engine::Object&)> record = [&](Engine::Object& object) {
        if (RectTransform* rect = object.GetComponent<RectTransform>())
            _waitingPanelLayout.push_back(AuthoredRectLayout::Of(*rect));
        for (const auto& child : object.Children())
            record(*child);
    };
    record(*panel);

    // In the older panel the numbered count texts are the player labels: slot 0 is
    // "UI_TournamentPlayersCountText" and slot 3 is "UI_TournamentPlayersCountText (3)". The count
    // itself then sits in "UI_TournamentCountText", so this answer also decides where _playersText
    // is looked for below.
    const bool older = FindPanelComponent<Text>(u"UI_TournamentPlayersCountText (1)") != nullptr;
    // Restricted to direct children because a fallback name such as "Image" is so common that a
    // deep search could hit a picture inside some other part.
    const auto directChild = [panel](const QString& name) -> Engine::Object* {
        for (const auto& child : panel->Children())
            if (!child->IsDestroyed() && child->Name() == name)
                return child.get();
        return nullptr;
    };
    int labels = 0;
    for (int i = 0; i < PlayerSlots; ++i)
    {
        // Slots count from 0 and the object names from 1 with two digits: slot 0 is
        // "UI_TournamentPlayer_01", slot 9 is "UI_TournamentPlayer_10".
        Text* name =
            FindPanelComponent<Text>(QStringLiteral("UI_TournamentPlayer_%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        if (!name && older)
            name = FindPanelComponent<Text>(i == 0 ? QStringLiteral("UI_TournamentPlayersCountText")
                                                   : QStringLiteral("UI_TournamentPlayersCountText (%1)").arg(i));
        Engine::Object* avatar =
            directChild(QStringLiteral("UI_TournamentAvatar_%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // The fallback names are not shifted by one: slot 0 is "Image" and slot 2 is "Image (2)".
        if (!avatar)
            avatar = directChild(i == 0 ? QStringLiteral("Image") : QStringLiteral("Image (%1)").arg(i));
        _playerNameTexts[i] = name;
        _playerAvatarImages[i] = avatar ? avatar->GetComponent<Image>() : nullptr;
        // Comes after the image field is set, since it draws through that field. The empty key
        // clears any picture the design left in the slot.
        RenderPlayerAvatar(i, QString());
        if (name)
        {
            // These labels show names that players chose, so markup in a name must appear as typed
            // instead of being carried out.
            name->SetRichText(false);
            ++labels;
        }
    }
    for (int i = 0; i < PlayerSlots; ++i)
        SetLabel(_playerNameTexts[i], WaitingForPlayer);
    GetRuntime().GetLog().Info("[Tournament] Bound {0}: {1}/16 player name labels.", panel->Name(), labels);

    _nameText = FindPanelComponent<Text>(u"TXT_TournamentName");
    _entryFeeText = FindPanelComponent<Text>(u"TXT_TournamentEntryFee");
    _prizeText = FindPanelComponent<Text>(u"TXT_TournamentPrize");
    _playersText = FindPanelComponent<Text>(older ? QStringLiteral("UI_TournamentCountText")
                                                  : QStringLiteral("UI_TournamentPlayersCountText"));
    _statusText = FindPanelComponent<Text>(u"UI_TournamentStatusText");
    _instructionsText = FindPanelComponent<Text>(u"UI_TournamentInstructionsText");
    _joinButton = FindPanelComponent<Button>(u"BTN_TournamentJoin");
    _leaveButton = FindPanelComponent<Button>(u"BTN_TournamentLeave");
    // A panel may name this button Cancel; either way it withdraws the registration, unlike the
    // close button, which just hides the panel.
    if (!_leaveButton)
        _leaveButton = FindPanelComponent<Button>(u"BTN_TournamentCancel");
    _closeButton = FindPanelComponent<Button>(u"BTN_TournamentClose");
    // This is a warning and no refusal: the panel is used with the parts it has.
    if (panel->Name() == QLatin1String(AvailablePanelName) &&
        (!_nameText || !_entryFeeText || !_prizeText || !_joinButton || !_closeButton))
        GetRuntime().GetLog().Warning("[Tournament] Designed panel needs TXT_TournamentName, TXT_TournamentEntryFee, "
                                      "TXT_TournamentPrize, BTN_TournamentJoin and BTN_TournamentClose.");
    BindPanelButtons();
    SetStatus(Text8("جاري تحميل حالة البطولة..."));
    // Neither button is offered until a reply has told whether the player is registered.
    SetButtons(false, false);
    panel->SetActive(false);
    return true;
}

// Used when the scene has no designed panel. It goes on the scene's first canvas, or on an overlay
// canvas when there is none. No player slots are bound here, so this panel tells how many have
// joined but not who they are.
void TournamentLobbyUI::BuildPanel()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object* canvas = FirstCanvas(runtime);
    Engine::Object* panel =
        MakePanel(runtime, QLatin1String(FallbackPanelFile), canvas ? canvas : &EnsureOverlayCanvas(runtime, 90));
    // The panel handle stays empty on failure, which lets ShowWaitingPanel try again later.
    if (!panel)
        return;
    _panel = panel;
    FindParts<Text>(*panel, {{_nameText, u"TXT_TournamentName"},
                             {_entryFeeText, u"TXT_TournamentEntryFee"},
                             {_prizeText, u"TXT_TournamentPrize"},
                             {_playersText, u"Players"},
                             {_statusText, u"Status"},
                             {_instructionsText, u"Instructions"}});
    FindParts<Button>(*panel, {{_joinButton, u"Join"}, {_leaveButton, u"Leave"}, {_closeButton, u"Close"}});
    SetLabel(_nameText, DefaultTitle);
    SetLabel(_entryFeeText, UnknownFee);
    SetLabel(_prizeText, UnknownPrize);
    SetPlayers(0, DefaultCapacity);
    SetStatus(Text8("جاري تحميل حالة البطولة..."));
    BindPanelButtons();
    SetButtons(false, false);
    panel->SetActive(false);
}

void TournamentLobbyUI::BindPanelButtons()
{
    Bind(_joinButton.Get(), this, 1, &TournamentLobbyUI::JoinTournament);
    Bind(_leaveButton.Get(), this, 2, &TournamentLobbyUI::LeaveTournament);
    Bind(_closeButton.Get(), this, 3, &TournamentLobbyUI::ClosePanel);
}

// The rotation is the one value read from the node, and counts as 0 when there is no node yet.
TournamentLobbyUI::AuthoredRectLayout TournamentLobbyUI::AuthoredRectLayout::Of(RectTransform& rect)
{
    const Node* node = rect.GetNode();
    return {&rect,
            rect.AnchorMin(),
            rect.AnchorMax(),
            rect.Pivot(),
            rect.SizeDelta(),
            rect.AnchoredPosition(),
            rect.Scale(),
            node ? node->NodeRotation() : 0.0};
}

// Runs each frame for each recorded rectangle, so a value is written only when it has moved away
// from the authored one. Turns that differ by less than about 0.16 degrees are left alone: half of
// that angle has a cosine just above 0.999999.
void TournamentLobbyUI::AuthoredRectLayout::Restore() const
{
    RectTransform* target = rect.Get();
    Node* node = target ? target->GetNode() : nullptr;
    if (!node)
        return;
    if (!Near(node->AnchorMin(), anchorMin) || !Near(node->AnchorMax(), anchorMax))
        target->SetAnchors(anchorMin, anchorMax);
    if (!Near(node->Pivot(), pivot))
        target->SetPivot(pivot);
    if (!Near(node->SizeDelta(), sizeDelta))
        target->SetSizeDelta(sizeDelta);
    if (!Near(node->AnchoredPosition(), position))
        target->SetAnchoredPosition(position);
    if (std::abs(node->NodeScale() - scale) > 1e-5)
        target->SetScale(scale);
    // The dot product of two turns about one axis is the cosine of half their difference.
    if (std::cos((node->NodeRotation() - rotation) * M_PI / 360) <= 0.999999)
        target->SetRotation(rotation);
}

void TournamentLobbyUI::RestoreWaitingPanelLayout()
{
    // A hidden panel may drift; it is put right when it is next shown.
    if (!IsShown(_panel))
        return;
    for (const AuthoredRectLayout& layout : _waitingPanelLayout)
        layout.Restore();
}

void TournamentLobbyUI::ShowWaitingPanel()
{
    // Covers a panel that could not be made when the view started.
    if (!_panel)
        BuildPanel();
    Engine::Object* panel = _panel.Get();
    if (!panel)
        return;
    // Activated before the restore, which skips a panel that is not showing. Restoring at once
    // instead of waiting for Update keeps a displaced panel from being seen.
    panel->SetActive(true);
    RestoreWaitingPanelLayout();
    panel->SetAsLastSibling();
    WantUpdates(true);
}

// Called by the first click on the tournament button. The dialog starts hidden and with its
// confirm button locked; if it cannot be made, the handle stays empty and the next click tries
// again.
void TournamentLobbyUI::BuildConfirmation()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object* dialog = MakePanel(runtime, QLatin1String(ConfirmationFile), &EnsureOverlayCanvas(runtime, 95));
    if (!dialog)
        return;
    _confirmation = dialog;
    FindParts<RectTransform>(*dialog, {{_confirmationBackdrop, u"Backdrop"}, {_confirmationDialog, u"Dialog"}});
    FindParts<Text>(
        *dialog,
        {{_confirmName, u"Name"}, {_confirmFee, u"Fee"}, {_confirmPrize, u"Prize"}, {_confirmStatus, u"Status"}});
    FindParts<Button>(*dialog, {{_confirmYes, u"Confirm"}, {_confirmNo, u"Dismiss"}});
    Bind(_confirmYes.Get(), this, 4, &TournamentLobbyUI::ConfirmTournament);
    Bind(_confirmNo.Get(), this, 5, &TournamentLobbyUI::DismissConfirmation);
    SetConfirmInteractable(false);
    dialog->SetActive(false);
}

void TournamentLobbyUI::FitConfirmation()
{
    RectTransform* backdrop = _confirmationBackdrop.Get();
    RectTransform* dialog = _confirmationDialog.Get();
    if (!IsShown(_confirmation) || !backdrop || !dialog)
        return;
    const QSizeF size = backdrop->Size();
    // An empty backdrop has not been laid out yet, so the old scale stays. The size is turned into
    // dialog units first and the result back into design units: 1920 by 1080 becomes 1280 by 720,
    // the height allows 688 / 490 = 1.404, and the dialog is set to about 2.106.
    if (size.width() > 0 && size.height() > 0)
        dialog->SetScale(ConfirmationUnits * ConfirmationScale(size / ConfirmationUnits));
}

// Made when the overlay is first needed and left hidden; SetPreparingPanel, its caller, then shows
// it.
void TournamentLobbyUI::BuildPreparingPanel()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object* overlay = MakePanel(runtime, QLatin1String(PreparingFile), &EnsureOverlayCanvas(runtime, 96));
    if (!overlay)
        return;
    _preparingPanel = overlay;
    FindParts<RectTransform>(*overlay, {{_preparingBackdrop, u"Backdrop"},
                                        {_preparingDialog, u"Dialog"},
                                        {_preparingProgressSegment, u"LoadingSegment"}});
    overlay->SetActive(false);
}

void TournamentLobbyUI::SetPreparingPanel(bool visible)
{
    // Hiding does not build: a poll that wants no overlay leaves things as they are when none was
    // made.
    if (visible && !_preparingPanel)
        BuildPreparingPanel();
    Engine::Object* overlay = _preparingPanel.Get();
    if (!overlay || overlay->IsDestroyed())
        return;
    if (overlay->ActiveSelf() != visible)
        overlay->SetActive(visible);
    if (!visible)
        return;
    // Repeated on each call that wants the overlay visible, even if it already is, so that it
    // returns to the front after something else was raised.
    overlay->SetAsLastSibling();
    FitPreparingDialog();
    // A disabled view asks for nothing here; OnEnable finds the overlay showing and starts the
    // updates then.
    if (IsActiveAndEnabled())
        WantUpdates(true);
}

// Does two jobs per frame: it fits the dialog to the backdrop and moves the loading segment. A
// backdrop without a size stops both until it is laid out.
void TournamentLobbyUI::FitPreparingDialog()
{
    RectTransform* backdrop = _preparingBackdrop.Get();
    if (!IsShown(_preparingPanel) || !backdrop)
        return;
    const QSizeF size = backdrop->Size();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    if (RectTransform* dialog = _preparingDialog.Get())
        dialog->SetScale(PreparingScale(size));
    // Just the horizontal place is animated; the authored height of the segment is kept.
    if (RectTransform* segment = _preparingProgressSegment.Get())
        segment->SetAnchoredPosition(QPointF(PreparingSegmentX(Now(GetRuntime())), segment->AnchoredPosition().y()));
}

// Leaves 32 units free in each direction and takes the tighter one, up to a scale of 2. A backdrop
// of 652 by 522 gives exactly 1. The inner lower bound of 1 keeps the scale positive on a backdrop
// smaller than the margin.
double TournamentLobbyUI::ConfirmationScale(QSizeF backdrop)
{
    return std::min({std::max(1.0, backdrop.width() - 32) / 620, std::max(1.0, backdrop.height() - 32) / 490, 2.0});
}

double TournamentLobbyUI::PreparingScale(QSizeF backdrop)
{
    return std::max(0.05, std::min({1.0, (backdrop.width() - 64) / 980, (backdrop.height() - 64) / 780}));
}

// Swings between -210 and 210, one full swing in about 2.86 seconds. It starts in the middle at 0
// and reaches the right end after about 0.71 seconds.
double TournamentLobbyUI::PreparingSegmentX(double realSeconds)
{
    return 210 * std::sin(2.2 * realSeconds);
}

// ---- The wording

QString TournamentLobbyUI::ReadableError(const QString& error)
{
    // The backend's own wording is not shown to the player: each return is a fixed Arabic
    // sentence, and anything unrecognised, a blank text included, gets the general one.
    if (IsBlank(error))
        return Text8("تعذر تنفيذ الطلب حالياً.");
    // Matches the English word in any case, so "Insufficient Balance" is recognised, and the
    // Arabic word as well. It is tested before the active table, so it wins when a text mentions
    // both.
    if (error.contains(u"balance", Qt::CaseInsensitive) || error.contains(Text8("الرصيد")))
        return Text8("رصيدك غير كافٍ للاشتراك في البطولة.");
    if (error.contains(Text8("طاولة نشطة")))
        return Text8("لديك طاولة نشطة. اخرج أو انسحب منها أولاً.");
    return Text8("تعذر تنفيذ الطلب حالياً.");
}

QString TournamentLobbyUI::BuildFinalWaitText(int seconds)
{
    // Rounds up, with one minute as the least: 60 seconds give 1, 61 give 2, and 0 or a negative
    // estimate gives 1. Dividing by 60.0 matters, since whole-number division would already have
    // cut 61 down to 1.
    const int minutes = std::max(1, int(std::ceil(seconds / 60.0)));
    return Text8("تأهلت إلى النهائي. الوقت التقريبي للبدء: %1 دقيقة.").arg(minutes);
}

// The mode must match exactly, case included: "Trix" has its title, while "trix" or an empty mode
// falls back to the default one.
QString TournamentLobbyUI::TitleFor(const QString& gameMode)
{
    static const std::pair<const char*, const char*> titles[] = {
        {"Trix", "بطولة تركس"},         {"TrixComplex", "بطولة تركس كومبلكس"}, {"FortyOne", "بطولة طرنيب 41"},
        {"SixtyOne", "بطولة طرنيب 61"}, {"Classic", "بطولة طرنيب كلاسيك"},
    };
    for (const auto& [mode, title] : titles)
        if (gameMode == QLatin1String(mode))
            return Text8(title);
    return DefaultTitle;
}

// Decides from the reply alone whether the player should see the overlay for the first round. A
// missing participant or tournament means no, so both can be read without a test further down.
bool TournamentLobbyUI::ShouldShowPreparingPanel(const TournamentStateResponseDto& reply)
{
    if (!reply.ok || !reply.enabled || !reply.active || !reply.participant || !reply.tournament)
        return false;
    // The final and a match that is over, cancelled or in review are told by the status line of
    // the waiting panel instead.
    if (const auto& match = reply.match)
        if (match->stage == 2 || match->status == u"NEEDS_REVIEW" || match->status == u"CANCELLED" ||
            match->status == u"FINISHED")
            return false;
    const QString participant = reply.participant->status;
    const Backend::TournamentDto& tournament = *reply.tournament;
    // A first-round match that is already playing passes the test above, so the overlay also stays
    // up while the table is being entered.
    if (participant == u"ROUND_ONE" && tournament.status == u"ROUND_ONE")
        return true;
    // Bridges the time between the last registration and the start of the round, when both
    // statuses still have their old values. With a capacity of 16, 16 registered players show the
    // overlay and 15 do not; a capacity of zero or less is replaced by the default.
    const int capacity = tournament.capacity > 0 ? tournament.capacity : DefaultCapacity;
    return participant == u"WAITING" && tournament.status == u"REGISTRATION" &&
           tournament.registeredPlayers >= capacity;
}

// ---- The dialog and the panel's buttons

void TournamentLobbyUI::ShowPanel()
{
    // A second click while the first still waits for a running request would start another loading
    // routine. Under the overlay the player is already committed to a match.
    if (_openingConfirmation || IsShown(_preparingPanel))
        return;
    if (!_confirmation)
        BuildConfirmation();
    // The dialog takes the place of the waiting panel for now; if the reply says that the player
    // is registered, UpdateConfirmation swaps them back.
    if (Engine::Object* panel = _panel.Get())
        panel->SetActive(false);
    Engine::Object* dialog = _confirmation.Get();
    if (!dialog)
        return;
    dialog->SetActive(true);
    dialog->SetAsLastSibling();
    WantUpdates(true);
    // The fit needs an active dialog, so it follows the activation. The confirm button then stays
    // locked and the texts neutral until a reply for this opening arrives.
    FitConfirmation();
    SetConfirmInteractable(false);
    SetLabel(_confirmName, DefaultTitle);
    SetLabel(_confirmFee, UnknownFee);
    SetLabel(_confirmPrize, UnknownPrize);
    SetConfirmStatus(Text8("جاري تحميل البطولة..."));
    // The dialog stays open with the message and sends no request; the player can just dismiss it.
    if (!SignedIn(GetRuntime()))
    {
        SetConfirmStatus(NotSignedIn);
        return;
    }
    StartRoutine(LoadConfirmationState(this));
}

void TournamentLobbyUI::ConfirmTournament()
{
    const Button* confirm = _confirmYes.Get();
    // Checked before the flag below is set: JoinTournament would return silently with a request in
    // flight, and the flag left behind would keep the dialog from being dismissed.
    if (IsRequestInFlight() || !confirm || !confirm->IsInteractable())
        return;
    // Has to be set before the routine starts, which reads it to decide whether to lock the
    // dialog.
    _joiningFromConfirmation = true;
    JoinTournament();
}

void TournamentLobbyUI::DismissConfirmation()
{
    // While a join that began here is running, the dialog has to stay to show how it ended.
    if (_joiningFromConfirmation)
        return;
    if (Engine::Object* dialog = _confirmation.Get())
        dialog->SetActive(false);
}

void TournamentLobbyUI::JoinTournament()
{
    if (IsRequestInFlight())
        return;
    StartRoutine(JoinTournamentRoutine(this));
}

// Nothing is changed here while another request runs; the click is dropped and not queued.
void TournamentLobbyUI::LeaveTournament()
{
    if (IsRequestInFlight())
        return;
    StartRoutine(LeaveTournamentRoutine(this));
}

// Closing hides the panel and nothing more: the registration stands, and polling still takes the
// player to the match.
void TournamentLobbyUI::ClosePanel()
{
    if (Engine::Object* panel = _panel.Get())
        panel->SetActive(false);
}

// ---- Showing a state

void TournamentLobbyUI::SetLabel(const Engine::Handle<Text>& label, const QString& value)
{
    TournamentText::Set(GetRuntime(), label.Get(), value);
}

void TournamentLobbyUI::SetStatus(const QString& value)
{
    SetLabel(_statusText, value);
}

void TournamentLobbyUI::SetConfirmStatus(const QString& value)
{
    SetLabel(_confirmStatus, value);
}

void TournamentLobbyUI::SetConfirmInteractable(bool interactable)
{
    if (Button* button = _confirmYes.Get())
        button->SetInteractable(interactable);
}

void TournamentLobbyUI::SetDismissInteractable(bool interactable)
{
    if (Button* button = _confirmNo.Get())
        button->SetInteractable(interactable);
}

// Bounds each number by itself: -1 of 0 is shown as "0 / 1".
void TournamentLobbyUI::SetPlayers(int current, int capacity)
{
    SetLabel(_playersText, QStringLiteral("%1 / %2").arg(std::max(0, current)).arg(std::max(1, capacity)));
}

// Hides a button that does not apply, unlike the dialog's confirm button, which stays visible and
// is locked.
void TournamentLobbyUI::SetButtons(bool canJoin, bool canLeave)
{
    if (Button* button = _joinButton.Get())
        button->GetObject().SetActive(canJoin);
    if (Button* button = _leaveButton.Get())
        button->GetObject().SetActive(canLeave);
}

void TournamentLobbyUI::ShowSignedOutRoster()
{
    RenderPlayerNames(nullptr);
}

// Fills the slots from the front in roster order, leaving no gaps for skipped entries. A null
// roster means that nobody is shown and resets every slot.
void TournamentLobbyUI::RenderPlayerNames(const std::vector<TournamentRosterPlayerDto>* players)
{
    std::set<QString> seen;
    int slot = 0;
    if (players)
        for (const TournamentRosterPlayerDto& player : *players)
        {
            if (slot >= PlayerSlots)
                break;
            // The insertion comes last, so a skipped entry does not mark its user as seen. A
            // roster of A cancelled, A, B and A again fills two slots: A and B.
            if (IsBlank(player.userId) || player.status == u"CANCELLED" || !seen.insert(player.userId).second)
                continue;
            // A player without a display name is shown by user id, so the slot is not mistaken for
            // a free one.
            SetLabel(_playerNameTexts[slot],
                     IsBlank(player.displayName) ? Text8("لاعب #") + player.userId : player.displayName);
            RenderPlayerAvatar(slot, player.avatarKey);
            ++slot;
        }
    // The remaining slots are reset as well; otherwise a player who has left would stay visible
    // from the previous reply.
    for (; slot < PlayerSlots; ++slot)
    {
        SetLabel(_playerNameTexts[slot], WaitingForPlayer);
        RenderPlayerAvatar(slot, QString());
    }
}

// The index must lie within the player slots; it is not checked here. A slot without an image is
// skipped.
void TournamentLobbyUI::RenderPlayerAvatar(int index, const QString& key)
{
    Image* image = _playerAvatarImages[index].Get();
    if (!image)
        return;
    // A blank key and one that cannot be resolved end the same way, with the picture hidden.
    const std::optional<Avatar> avatar = IsBlank(key) ? std::nullopt : AvatarSpriteResolver::Resolve(GetRuntime(), key);
    image->SetSprite(avatar ? InternalAvatarSelectorUI::SpriteNameOf(*avatar) : QString());
    // The picture is decoration and must not catch clicks meant for what lies beneath it.
    image->SetRaycastTarget(false);
    image->SetEnabled(avatar.has_value());
    // A slot without a picture shows its ring alone, also when it was never shown before.
    image->GetObject().SetActive(avatar.has_value());
}

// A running tournament goes before the config, so the amounts shown are those of the tournament
// itself. With neither, the placeholders come back instead of old numbers.
void TournamentLobbyUI::SetTournamentDetails(const TournamentStateResponseDto& reply)
{
    QString title = DefaultTitle;
    QString fee = UnknownFee;
    QString prize = UnknownPrize;
    const auto fill = [&](const QString& mode, int entryFee, int prizeAmount) {
        title = TitleFor(mode);
        fee = Text8("رسوم الدخول: %1 $").arg(entryFee);
        prize = Text8("الجائزة: %1 $").arg(prizeAmount);
    };
    if (reply.active && reply.tournament)
        fill(reply.tournament->gameMode, reply.tournament->entryFee, reply.tournament->prizeAmount);
    else if (reply.config)
        fill(reply.config->gameMode, reply.config->entryFee, reply.config->prizeAmount);
    SetLabel(_nameText, title);
    SetLabel(_entryFeeText, fee);
    SetLabel(_prizeText, prize);
    // The dialog was just opened and waits for its own request; an answer to an earlier one must
    // not replace its loading texts.
    if (_openingConfirmation)
        return;
    SetLabel(_confirmName, title);
    SetLabel(_confirmFee, fee);
    SetLabel(_confirmPrize, prize);
}

void TournamentLobbyUI::UpdateConfirmation(const TournamentStateResponseDto& reply)
{
    if (_openingConfirmation || !IsShown(_confirmation))
        return;
    // A registered player has nothing to confirm. This is the step that leads from the dialog to
    // the waiting panel, after a successful join as well as when a poll finds an existing
    // registration.
    if (IsRegistered(reply))
    {
        _confirmation->SetActive(false);
        ShowWaitingPanel();
        return;
    }
    // Joining needs the service enabled and a config to join by, and no other request may be
    // running, since JoinTournament would ignore the click.
    SetConfirmInteractable(reply.enabled && reply.config.has_value() && !IsRequestInFlight());
    SetConfirmStatus(reply.enabled ? Text8("هل تريد دخول البطولة؟") : Unavailable);
}

// Draws one reply in full, for the poll and the join alike. Roster, details, dialog and overlay
// are updated for any reply; the rest sets the status line and the buttons, and returns early for
// a service that is off and for an unregistered player.
void TournamentLobbyUI::ApplyState(const TournamentStateResponseDto& reply)
{
    Engine::Runtime& runtime = GetRuntime();
    // Only a balance that the reply carries is stored: a reply without one says nothing of the wallet.
    if (App::GameSession* session = App::GameSession::Instance(runtime);
        reply.ok && reply.participant && reply.participant->id > 0 && session && session->IsLoggedIn() &&
        reply.balance && *reply.balance >= 0 && !IsBlank(reply.participant->userId) &&
        reply.participant->userId == session->UserId())
        session->SetWalletBalance(*reply.balance);

    // The roster of a tournament that is no longer active is not shown; the slots go back to
    // waiting.
    RenderPlayerNames(reply.active && reply.tournament ? &reply.tournament->players : nullptr);
    SetTournamentDetails(reply);
    UpdateConfirmation(reply);
    SetPreparingPanel(ShouldShowPreparingPanel(reply));

    if (_instructionsText && reply.config && !reply.config->instructions.empty())
    {
        _instructions = reply.config->instructions;
        // The new list may be shorter than the one before: index 5 with three instructions becomes
        // 2. Without this the next line could read past the end.
        _instructionIndex %= int(_instructions.size());
        SetLabel(_instructionsText, _instructions[_instructionIndex]);
    }

    if (!reply.enabled)
    {
        SetStatus(Unavailable);
        SetButtons(false, false);
        return;
    }
    // From here on the reply has a participant and an active tournament, but the tournament's own
    // record may still be missing, so it is tested at each use.
    if (!IsRegistered(reply))
    {
        SetStatus(Text8("سجل اسمك وانتظر اكتمال 16 لاعباً."));
        SetPlayers(0, reply.config ? reply.config->capacity : DefaultCapacity);
        SetButtons(true, false);
        return;
    }

    const QString participant = ParticipantStatus(reply);
    const QString tournament = reply.tournament ? reply.tournament->status : QString();
    const QString match = reply.match ? reply.match->status : QString();
    if (reply.tournament)
        SetPlayers(reply.tournament->registeredPlayers, reply.tournament->capacity);
    else
        SetPlayers(0, DefaultCapacity);
    // Leaving is offered during registration only; once the tournament moves on, the button goes.
    SetButtons(false, participant == u"WAITING" && tournament == u"REGISTRATION");

    // The participant's status goes before the match's. A player who is qualified or eliminated is
    // therefore not sent back into a preliminary match that the reply still carries.
    if (participant == u"QUALIFIED")
        SetStatus(BuildFinalWaitText(reply.estimatedFinalStartSeconds));
    else if (participant == u"ELIMINATED")
        SetStatus(Text8("انتهت مشاركتك في هذه البطولة."));
    else if (participant == u"WINNER")
        SetStatus(Text8("مبروك، فزت بالبطولة وتمت إضافة الجائزة إلى رصيدك."));
    else if (reply.match && match == u"NEEDS_REVIEW")
        SetStatus(Text8("الطاولة قيد المراجعة، لن يتم توزيع أي رصيد قبل اعتماد النتيجة."));
    else if (reply.match && match == u"PLAYING")
    {
        SetStatus(reply.match->stage == 2 ? Text8("النهائي جاهز، جاري الدخول...")
                                          : Text8("طاولة البطولة جاهزة، جاري الدخول..."));
        // Each reply with a playing match comes through here, so a failed entry is repeated by
        // later polls; TryEnterMatch spaces the attempts.
        TryEnterMatch(reply);
    }
    else if (tournament == u"REGISTRATION")
        SetStatus(Text8("تم تسجيلك. بانتظار اكتمال اللاعبين."));
    else
        SetStatus(Text8("اكتمل العدد، جاري تحضير الطاولات، يرجى الانتظار."));
}

void TournamentLobbyUI::TryEnterMatch(const TournamentStateResponseDto& reply)
{
    Engine::Runtime& runtime = GetRuntime();
    // Replies keep reporting the match while the table is loading; the time set below keeps them
    // from starting the launch again and again. A match without a room name cannot be entered yet.
    if (!reply.match || IsBlank(reply.match->roomName) || Now(runtime) < _nextMatchJoinAt)
        return;
    const Backend::TournamentMatchDto& match = *reply.match;
    // The config's mode serves when the tournament record or its mode is missing. With neither the
    // name is empty, and the launch has to find a known mode there to go on.
    const QString mode = reply.tournament && !reply.tournament->gameMode.isNull()
                             ? reply.tournament->gameMode
                             : (reply.config ? reply.config->gameMode : QString());
    const std::optional<OstrelTable::TarneebGameMode> gameMode = OstrelTable::ParseModeName(mode.toStdString());
    if (!gameMode)
    {
        runtime.GetLog().Error("[Tournament] Unsupported game mode: {0}", mode);
        return;
    }
    OstrelTable::OstrelTableLauncher& launcher = OstrelTable::OstrelTableLauncher::EnsureLauncher(runtime);
    _nextMatchJoinAt = Now(runtime) + JoinRetrySeconds;
    // Recorded before the launch, so that the stage is known at the table even when the room name
    // does not carry it.
    TournamentClientContext::SetMatch(runtime, match.roomName, match.stage);
    launcher.StartTournamentOstrelTable(*gameMode, match.roomName, match.lobbyName,
                                        reply.tournament ? reply.tournament->entryFee : DefaultEntryFee, false);
}

// ---- Routines

Engine::Routine TournamentLobbyUI::PollState(Engine::Handle<TournamentLobbyUI> self)
{
    // Ends with the view or when another scene becomes active. The pause starts after the request
    // has finished, so a slow backend stretches the interval instead of piling up requests.
    while (self && self->GetRuntime().ActiveScene().Name() == MainMenuSceneName)
    {
        Engine::Routine request = RequestState(self);
        co_await request;
        co_await Engine::WaitRealtime(PollSeconds);
    }
}

Engine::Routine TournamentLobbyUI::RequestState(Engine::Handle<TournamentLobbyUI> self)
{
    TournamentLobbyUI* lobby = self.Get();
    if (!lobby)
        co_return;
    const App::GameSession* session = SignedIn(lobby->GetRuntime());
    if (!session)
    {
        // Clears what an earlier signed-in poll may have left: the roster and the overlay, which
        // would otherwise block the tournament button.
        lobby->ShowSignedOutRoster();
        lobby->SetPreparingPanel(false);
        co_return;
    }
    // At most one state request runs at a time. A leave holds polling back until it is done, while
    // a join lets it continue.
    if (lobby->_stateRequestRunning || (lobby->_requestRunning && !lobby->_joinRequestRunning))
        co_return;
    Backend::BackendClient* client = lobby->_backend.Get();
    if (!client)
        co_return;
    lobby->_stateRequestRunning = true;
    // Remembered to detect an overtaken answer. Sent at revision 4, it is dropped if a join has
    // since started and made it 5, or has finished and made it 6.
    const int revision = lobby->_stateRevision;
    lobby->SetConfirmInteractable(false);
    std::optional<TournamentStateResponseDto> reply;
    std::optional<QString> error;
    // The callbacks write into locals of this routine, which stay alive while it is suspended, and
    // do not touch the view, which may be gone by then.
    Engine::Routine call = client->GetTournamentState(
        session->AccessToken(), [&reply](TournamentStateResponseDto answer) { reply = std::move(answer); },
        [&error](QString text) { error = std::move(text); });
    co_await call;
    lobby = self.Get();
    if (!lobby)
        co_return;
    // Cleared before the reply is applied, since the confirm button is unlocked there only with no
    // request in flight.
    lobby->_stateRequestRunning = false;
    // A join or leave began or ended meanwhile: this answer is older than what the player did.
    if (lobby->_stateRevision != revision)
        co_return;
    if (!error && reply && reply->ok)
    {
        lobby->ApplyState(*reply);
        co_return;
    }
    // After a failure the last drawn state stays as it is; just the status texts change, and the
    // next poll asks again.
    lobby->SetConfirmStatus(Text8("تعذر تحميل البطولة. سنعيد المحاولة."));
    if (lobby->IsShown(lobby->_panel))
        lobby->SetStatus(Text8("تعذر تحديث حالة البطولة حالياً."));
}

// Gives a newly opened dialog an answer of its own. While it waits, _openingConfirmation keeps
// answers to earlier requests away from the dialog.
Engine::Routine TournamentLobbyUI::LoadConfirmationState(Engine::Handle<TournamentLobbyUI> self)
{
    self->_openingConfirmation = true;
    // RequestState would return without asking while another state request runs, so this waits,
    // frame by frame, until the way is free.
    while (self && self->IsRequestInFlight())
        co_await Engine::NextFrame();
    if (!self)
        co_return;
    // Lowered before the request, because UpdateConfirmation ignores replies as long as it is set.
    self->_openingConfirmation = false;
    // The player may have dismissed the dialog during the wait; then there is nothing to load.
    if (!self->IsShown(self->_confirmation))
        co_return;
    Engine::Routine request = RequestState(self);
    co_await request;
}

Engine::Routine TournamentLobbyUI::JoinTournamentRoutine(Engine::Handle<TournamentLobbyUI> self)
{
    TournamentLobbyUI* lobby = self.Get();
    Engine::Runtime& runtime = lobby->GetRuntime();
    const App::GameSession* session = SignedIn(runtime);
    Backend::BackendClient* client = lobby->_backend.Get();
    if (!session || !client)
    {
        lobby->SetStatus(NotSignedIn);
        lobby->SetConfirmStatus(NotSignedIn);
        // Left set, this flag would keep DismissConfirmation from closing the dialog.
        lobby->_joiningFromConfirmation = false;
        co_return;
    }
    // The flags go up before the first wait, so a click in the meantime finds the request in
    // flight. The second one tells RequestState that this is a join and not a leave.
    lobby->_requestRunning = true;
    lobby->_joinRequestRunning = true;
    ++lobby->_stateRevision;
    if (lobby->_joiningFromConfirmation)
    {
        // Both buttons are locked together: a second confirmation is pointless, and dismissing
        // would hide the outcome.
        lobby->SetConfirmInteractable(false);
        lobby->SetDismissInteractable(false);
        lobby->SetConfirmStatus(Registering);
    }
    lobby->SetStatus(Registering);
    // The avatar chosen on this device is sent along in its network form, for the roster that
    // other players see.
    const QString avatarKey = AvatarSpriteResolver::ToNetworkKey(
        runtime.GetSettings().GetString(AvatarSpriteResolver::SelectedAvatarKey.toString(), QString()));

    std::optional<TournamentStateResponseDto> reply;
    std::optional<QString> error;
    Engine::Routine call = client->JoinTournament(
        session->AccessToken(), [&reply](TournamentStateResponseDto answer) { reply = std::move(answer); },
        [&error](QString text) { error = std::move(text); }, avatarKey);
    co_await call;
    lobby = self.Get();
    if (!lobby)
        co_return;
    lobby->_requestRunning = false;
    lobby->_joinRequestRunning = false;
    ++lobby->_stateRevision;
    // Undone before looking at the answer, so the player can close the dialog after a refusal as
    // well as after an error.
    lobby->SetDismissInteractable(true);
    lobby->_joiningFromConfirmation = false;
    if (!error && reply && reply->ok)
    {
        lobby->ApplyState(*reply);
        co_return;
    }
    // A refusal may come as an error status or as a reply whose "ok" is false: both say why.
    const QString reason = error ? *error : !reply ? QString() : !IsBlank(reply->error) ? reply->error : reply->message;
    lobby->SetStatus(ReadableError(reason));
    // The reason goes to both places, whichever of them is showing. The confirm button stays
    // locked until a later state reply unlocks it.
    lobby->SetConfirmStatus(ReadableError(reason));
}

Engine::Routine TournamentLobbyUI::LeaveTournamentRoutine(Engine::Handle<TournamentLobbyUI> self)
{
    TournamentLobbyUI* lobby = self.Get();
    const App::GameSession* session = SignedIn(lobby->GetRuntime());
    Backend::BackendClient* client = lobby->_backend.Get();
    if (!session || !client)
        co_return;
    // The join flag stays down, which makes RequestState skip its polls until the leave has been
    // answered.
    lobby->_requestRunning = true;
    ++lobby->_stateRevision;
    lobby->SetStatus(Text8("جاري إلغاء التسجيل..."));
    std::optional<Backend::TournamentLeaveResponseDto> reply;
    std::optional<QString> error;
    Engine::Routine call = client->LeaveTournament(
        session->AccessToken(), [&reply](Backend::TournamentLeaveResponseDto answer) { reply = std::move(answer); },
        [&error](QString text) { error = std::move(text); });
    co_await call;
    lobby = self.Get();
    if (!lobby)
        co_return;
    lobby->_requestRunning = false;
    ++lobby->_stateRevision;
    if (!error && reply && reply->ok)
    {
        // The answer to a leave is not a tournament state and cannot go through ApplyState, so the
        // unregistered look is set piece by piece here until the next poll brings the full state.
        lobby->SetStatus(Text8("تم إلغاء تسجيلك في البطولة."));
        lobby->SetPreparingPanel(false);
        lobby->RenderPlayerNames(nullptr);
        lobby->SetPlayers(0, DefaultCapacity);
        lobby->SetButtons(true, false);
        lobby->ClosePanel();
        co_return;
    }
    // An error text goes first, then the reply's message; with neither, the empty reason gives the
    // general sentence.
    lobby->SetStatus(ReadableError(error ? *error : reply ? reply->message : QString()));
}

Engine::Routine TournamentLobbyUI::RotateInstructions(Engine::Handle<TournamentLobbyUI> self)
{
    while (self && self->GetRuntime().ActiveScene().Name() == MainMenuSceneName)
    {
        co_await Engine::WaitRealtime(InstructionSeconds);
        TournamentLobbyUI* lobby = self.Get();
        // Tested again because the view or the scene may have gone during the pause; the loop's
        // own test ran before it.
        if (!lobby || lobby->GetRuntime().ActiveScene().Name() != MainMenuSceneName)
            co_return;
        if (lobby->_instructionsText && !lobby->_instructions.empty())
        {
            // Goes round the list: with three instructions 0, 1, 2 and 0 again. The test for an
            // empty list above also keeps the remainder from dividing by zero.
            lobby->_instructionIndex = (lobby->_instructionIndex + 1) % int(lobby->_instructions.size());
            lobby->SetLabel(lobby->_instructionsText, lobby->_instructions[lobby->_instructionIndex]);
        }
    }
}

} // namespace Velkaro::UI
