/*
 * Runs the lobby's paid table panel, from the elite option choice through the sliding card panel
 * to the balance check and the hand-over to the table launcher. Start binds the scene objects,
 * records the panel's resting place and connects the buttons, in that order, because each step
 * uses what the one before it found. A tapped card sets _pendingFee, and the join then runs as a
 * routine that asks for the wallet and either starts the launcher or gives the panel back. While
 * _isJoining is set, new joins are refused and the close buttons cancel instead. EndJoin is the
 * common way out of a join that gave no table.
 */
#include "screens/lobby/OmbrelPaidTablePanel.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "launch/OstrelTableLauncher.h"
#include "rules/PaidTableEconomy.h"
#include "screens/common/ScreenObjects.h"
#include "screens/lobby/TableModeOptionSpriteSwitcher.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>

namespace Velkaro::UI
{

using OstrelTable::OstrelTableLauncher;
using OstrelTable::TarneebGameMode;

namespace
{
// Names the device's one scene-loaded handler of this installer.
struct Installed
{
};

// This component's own handlers, one identity per button role, so that a binding never doubles them.
enum HandlerTag
{
    EliteEntryTag = 1,
    MainToggleTag,
    EliteFastTag,
    EliteClassicTag,
    CloseTag,
    CardTag,
    WalletRealTag,
    WalletCloseTag,
    FreeTableTag,
    NoBalanceCloseTag,
    NoPlayersCloseTag,
    PrevTag,
    NextTag,
    StartRoadTag,
};

// Pairs the component with the role, so the same tag on another panel instance is a different
// identity and Remove takes away just this instance's handler.
Engine::HandlerId Handler(const OmbrelPaidTablePanel* panel, HandlerTag tag)
{
    return Engine::HandlerId(panel, tag);
}

// The named object need not be the button itself: a Button on the object wins, and otherwise one
// among its children is taken. Null when no name matches or the match carries no button.
Button* ButtonNamed(Engine::Runtime& runtime, std::initializer_list<QStringView> names)
{
    Engine::Object* object = FindTrimmedIgnoringCase(runtime, names);
    if (!object)
        return nullptr;
    if (Button* button = object->GetComponent<Button>())
        return button;
    return object->GetComponentInChildren<Button>(true);
}

// The first object at or under the root, inactive ones included, whose trimmed name is one of the
// names ignoring case.
Engine::Object* FindChildTrimmedIgnoringCase(Engine::Object& root, std::initializer_list<QStringView> names)
{
    const QString own = root.Name().trimmed();
    // An empty name is skipped, since it would otherwise match any object without a name. The
    // order of the names gives no priority here: the first object that matches one of them wins.
    for (QStringView name : names)
        if (!name.isEmpty() && own.compare(name, Qt::CaseInsensitive) == 0)
            return &root;
    // Depth first, so a match deep under the first child comes before a direct match on the second
    // child.
    for (const auto& child : root.Children())
        if (Engine::Object* found = FindChildTrimmedIgnoringCase(*child, names))
            return found;
    return nullptr;
}

// Unlike ButtonNamed, this looks for the component on the found object alone and not among its
// children.
template <class T>
T* ComponentNamed(Engine::Runtime& runtime, const char* name)
{
    Engine::Object* object = FindInSceneOrder(runtime, QString::fromLatin1(name));
    return object ? object->GetComponent<T>() : nullptr;
}

void SetActive(Engine::Object* object, bool active)
{
    if (object)
        object->SetActive(active);
}

// Switches the whole object that carries the component, not the component by itself. An empty
// handle is ignored, so optional scene parts need no check at the call.
template <class T>
void SetActive(const Engine::Handle<T>& component, bool active)
{
    if (T* found = component.Get())
        found->GetObject().SetActive(active);
}

// The caption under an elite option: the mode's name, and for Concan which of its two pictures.
QString OptionCaption(TarneebGameMode mode, bool fast)
{
    switch (mode)
    {
    case TarneebGameMode::TrixComplex: return QStringLiteral("تريكس كومبلكس");
    case TarneebGameMode::Trix: return QStringLiteral("تريكس");
    case TarneebGameMode::Classic: return QStringLiteral("طرنيب 61");
    case TarneebGameMode::FortyOne: return QStringLiteral("طرنيب 41");
    // Concan leaves the switch because its two options share one mode; the fast flag alone tells
    // their captions apart. The other modes return above and ignore that flag.
    case TarneebGameMode::Concan: break;
    }
    return fast ? QStringLiteral("كونكان سريع") : QStringLiteral("كونكان كلاسيك");
}

QString CoinsText(int coins)
{
    return QString::number(coins) + QStringLiteral(" $");
}
} // namespace

// ---- Installing and finding

void OmbrelPaidTablePanel::Install(Engine::Runtime& runtime)
{
    // The address of the per-runtime Installed value serves as the handler's identity. The
    // capture-free lambda handles later scene loads, and the direct call below covers the scene
    // that is already active.
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
    EnsureForScene(runtime.ActiveScene());
}

void OmbrelPaidTablePanel::EnsureForScene(Engine::Scene& scene)
{
    // Does nothing outside the main menu scene or where the component is already present, inactive
    // ones included, so repeated calls for one scene do not add a second panel.
    if (scene.Name() != MainMenuSceneName || scene.FindComponent<OmbrelPaidTablePanel>(true))
        return;
    if (Engine::Object* host = scene.Find(QString::fromLatin1(HostObjectName), Engine::NameRule::Exact))
        host->AddComponent<OmbrelPaidTablePanel>();
}

OmbrelPaidTablePanel* OmbrelPaidTablePanel::Instance(Engine::Runtime& runtime)
{
    return runtime.FindComponent<OmbrelPaidTablePanel>(true);
}

// Fills the handle on first use and again if the launcher it pointed to is gone, so callers need
// not depend on Start having run.
OstrelTableLauncher* OmbrelPaidTablePanel::Launcher()
{
    if (!_launcher)
        _launcher = &OstrelTableLauncher::EnsureLauncher(GetRuntime());
    return _launcher.Get();
}

// ---- Life

void OmbrelPaidTablePanel::Awake()
{
    AutoFindSceneReferences();
}

// Searching again here picks up objects that could not be found in Awake. Fields that already hold
// something keep it, so repeating the search does not replace an assigned reference.
void OmbrelPaidTablePanel::OnEnable()
{
    AutoFindSceneReferences();
    ForceShowMainButton();
}

void OmbrelPaidTablePanel::Start()
{
    Engine::Runtime& runtime = GetRuntime();
    _launcher = &OstrelTableLauncher::EnsureLauncher(runtime);
    Backend::BackendClient::Ensure(runtime);
    // The set-up steps below read the fields filled here. SetupPanel must also come before
    // ResetSearchUI, which may switch the panel object on: by then the panel is already
    // transparent and takes no input.
    AutoFindSceneReferences();
    SetupPanel();
    SetupCarousel();
    SetupButtons();
    AttachToStaticRootIfNeeded();
    ResetSearchUI();
    UpdateCarouselUI();
    // The launcher's signal outlives this component, so the handler holds a Handle and checks it
    // instead of keeping a bare pointer. OnDestroy removes it under the same identity.
    OstrelTableLauncher::StartRoadEnded(runtime).Add(Handler(this, StartRoadTag),
                                                     [self = Engine::Handle<OmbrelPaidTablePanel>(this)](bool ok) {
                                                         if (OmbrelPaidTablePanel* panel = self.Get())
                                                             panel->OnStartRoadEnded(ok);
                                                     });
    _started = true;
}

void OmbrelPaidTablePanel::OnDisable()
{
    StopDots();
}

void OmbrelPaidTablePanel::OnDestroy()
{
    OstrelTableLauncher::StartRoadEnded(GetRuntime()).Remove(Handler(this, StartRoadTag));
}

// ---- Scene binding

void OmbrelPaidTablePanel::AutoFindSceneReferences()
{
    // With the flag off, nothing below runs, BindDesignedObjects included, and the component works
    // with whatever was assigned to its fields.
    if (!autoFindSceneReferences)
        return;
    Engine::Runtime& runtime = GetRuntime();
    Engine::Log& log = runtime.GetLog();
    if (!eliteTableButton)
        eliteTableButton = ButtonNamed(runtime, {u"BTN_EliteTable", u"EliteTable", u"EliteTableButton"});
    if (!eliteOptionsPanel)
        eliteOptionsPanel = FindTrimmedIgnoringCase(runtime, {u"PNL_EliteTableOptions", u"EliteTableOptionsPanel"});
    if (!eliteFastButton)
        eliteFastButton = ButtonNamed(runtime, {u"BTN_Elite_Fast", u"EliteFastButton", u"BTN_Elite_Complex"});
    if (!eliteClassicButton)
        eliteClassicButton = ButtonNamed(runtime, {u"BTN_Elite_Classic", u"EliteClassicButton", u"BTN_Elite_Normal"});
    if (!eliteOptionsCloseButton)
        eliteOptionsCloseButton = ButtonNamed(runtime, {u"BTN_EliteOptionsClose", u"EliteOptionsCloseButton"});
    ResolveEliteDecorationTargets();
    // BTN_EliteTable is also a name of the elite entry, so both fields may end up on the same
    // button. SetupButtons allows for this and gives a shared button the entry role.
    if (!mainTableButton)
    {
        mainTableButton = ButtonNamed(runtime, {mainTableButtonName, u"BTN_EliteTable", u"OmbrelsTable",
                                                u"OmbrelsTableButton", u"OmbrelsTable_Button"});
        if (Button* button = mainTableButton.Get())
            log.Info("[OmbrelPaidTablePanel] Auto-bound main button: {0}", button->GetObject().Name());
    }
    if (!ombrButtonsPanel)
        ombrButtonsPanel = FindTrimmedIgnoringCase(
            runtime, {paidTablesPanelName, u"OMBRButtonsPanel", u"OmbrelPaidTablesPanel", u"PaidTablesPanel"});
    // The search stays under the paid panel because names such as "cancel" are general and could
    // match a button elsewhere in the scene. It depends on ombrButtonsPanel having been resolved
    // just above.
    if (!panelCancelButton)
        if (Engine::Object* panel = ombrButtonsPanel.Get())
            if (Engine::Object* close = FindChildTrimmedIgnoringCase(
                    *panel, {u"BTN_OmbrelPaidClose", u"BTN_PaidTableClose", u"BTN_PaidTableCancel", u"cansil",
                             u"cancel", u"cansel", u"ButtonexstSearching", u"ExitConfirmButton"}))
                panelCancelButton = close->GetComponent<Button>();
    if (!cardButton)
        cardButton = ButtonNamed(runtime, {paidTableCardButtonName, u"PaidTableCard_Button",
                                           u"OmbrelPaidTableCard_Button", u"OMBRTableCard_Button"});
    // The picture must sit on the same object as the card button to be found here. Without
    // cardImage, UpdateCarouselUI returns before it touches the texts or the buttons.
    if (!cardImage)
        if (Button* card = cardButton.Get())
            cardImage = card->GetObject().GetComponent<Image>();
    BindDesignedObjects();
}

// What the designed lobby places for the fields that the search table above leaves to the screen.
void OmbrelPaidTablePanel::BindDesignedObjects()
{
    Engine::Runtime& runtime = GetRuntime();
    // Fills a field only while it is empty, so an assigned reference takes precedence over the
    // designed name.
    const auto bind = [&runtime]<class T>(Engine::Handle<T>& field, const char* name) {
        if (!field)
            field = ComponentNamed<T>(runtime, name);
    };
    bind(leftArrow, Designed::LeftArrow);
    bind(rightArrow, Designed::RightArrow);
    bind(ghostImage, Designed::GhostImage);
    bind(cardFeeText, Designed::CardFeeText);
    bind(cardPrizeText, Designed::CardPrizeText);
    bind(ghostFeeText, Designed::GhostFeeText);
    bind(ghostPrizeText, Designed::GhostPrizeText);
    bind(freeTableButton, Designed::FreeTableButton);
    bind(inSceneWaitingLabel, Designed::WaitingLabel);
    bind(cancelButton, Designed::WaitingCancelButton);
    bind(noBalanceCloseButton, Designed::NoBalanceCloseButton);
    if (!inSceneWaitingOverlay)
        inSceneWaitingOverlay = FindInSceneOrder(runtime, QString::fromLatin1(Designed::WaitingOverlay));
    if (!noBalancePanel)
        noBalancePanel = FindInSceneOrder(runtime, QString::fromLatin1(Designed::NoBalancePanel));
}

void OmbrelPaidTablePanel::ForceShowMainButton()
{
    Button* button = mainTableButton.Get();
    if (!lockMainButtonVisibleOnPlay || !button)
        return;
    Engine::Object& object = button->GetObject();
    object.SetActive(true);
    button->SetInteractable(true);
    if (Image* image = object.GetComponent<Image>())
        image->SetRaycastTarget(true);
    // Activating the button is not enough when a Group above it is faded or takes no input,
    // because a group's alpha and input settings act on everything beneath it.
    if (Group* group = object.GetComponentInParent<Group>())
    {
        group->SetAlpha(1);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

// ---- Set-up

void OmbrelPaidTablePanel::SetupPanel()
{
    // Without a panel, _canvasGroup stays empty, and ShowPanel and HidePanel both return early on
    // that.
    Engine::Object* panel = ombrButtonsPanel.Get();
    if (!panel)
    {
        GetRuntime().GetLog().Warning("[OmbrelPaidTablePanel] Paid table panel is missing. Assign ombrButtonsPanel "
                                      "or name it OMBRButtonsPanel.");
        return;
    }
    _canvasGroup = &panel->EnsureComponent<Group>();
    RectTransform& rect = RectTransform::Of(*panel);
    // The resting place must be read before the panel is moved away. With y = 0 and a
    // slideDistance of 300 the panel starts at y = -300 and slides back to 0. A second run would
    // take the lowered place for the resting one, so this belongs to set-up alone.
    _initialAnchoredPos = rect.AnchoredPosition();
    rect.SetAnchoredPosition(_initialAnchoredPos - QPointF(0, slideDistance));
    // The panel is hidden by transparency and refused input, not by deactivation; its object may
    // stay active while nothing of it is seen.
    _canvasGroup->SetAlpha(0);
    _canvasGroup->SetInteractable(false);
    _canvasGroup->SetBlocksRaycasts(false);
    // The drags on the panel are the card slider's.
    panel->EnsureComponent<PaidTableCardSwipe>().panel = this;
}

void OmbrelPaidTablePanel::SetupButtons()
{
    const Engine::Handle<OmbrelPaidTablePanel> self(this);
    // Binds one of this component's handlers, first taking away what an earlier binding left, so that
    // other listeners stay and this one is never there twice.
    const auto bind = [this, &self](Button* button, HandlerTag tag, std::function<void(OmbrelPaidTablePanel&)> action) {
        if (!button)
            return;
        button->onClick.Remove(Handler(this, tag));
        button->onClick.Add(Handler(this, tag), [self, action = std::move(action)] {
            if (OmbrelPaidTablePanel* panel = self.Get())
                action(*panel);
        });
    };
    // The main button stands in as the elite entry when no separate entry was found.
    Button* entry = eliteTableButton ? eliteTableButton.Get() : mainTableButton.Get();
    Button* main = mainTableButton.Get();
    // Both roles are cleared from both buttons first, because a button may have held the other
    // role in an earlier binding, and bind removes just the tag it is about to add.
    for (Button* button : {entry, main})
        if (button)
        {
            button->onClick.Remove(Handler(this, EliteEntryTag));
            button->onClick.Remove(Handler(this, MainToggleTag));
        }
    bind(entry, EliteEntryTag, &OmbrelPaidTablePanel::OpenEliteModeOptions);
    // A distinct main button toggles the panel directly. Where it is the entry as well, a toggle
    // would run beside the option choice on the same tap, so it is left out.
    if (main && main != entry)
        bind(main, MainToggleTag, &OmbrelPaidTablePanel::TogglePanel);
    if (!entry && !main)
        GetRuntime().GetLog().Warning("[OmbrelPaidTablePanel] Main paid table button is missing. Expected object "
                                      "name: BTN_EliteTable or OmbrelsTable_Button.");
    bind(eliteFastButton.Get(), EliteFastTag,
         [](OmbrelPaidTablePanel& panel) { panel.SelectEliteModeAndOpen(EliteTableMode::FastComplex); });
    bind(eliteClassicButton.Get(), EliteClassicTag,
         [](OmbrelPaidTablePanel& panel) { panel.SelectEliteModeAndOpen(EliteTableMode::ClassicNormal); });
    // One close handler for the three close buttons, even where one button plays several roles.
    for (Button* close : {eliteOptionsCloseButton.Get(), panelCancelButton.Get(), cancelButton.Get()})
        bind(close, CloseTag, &OmbrelPaidTablePanel::CloseOrCancelPanel);
    bind(cardButton.Get(), CardTag, &OmbrelPaidTablePanel::OpenWalletChoice);
    bind(walletRealButton.Get(), WalletRealTag, &OmbrelPaidTablePanel::ConfirmJoinWithBalance);
    bind(walletCloseButton.Get(), WalletCloseTag, &OmbrelPaidTablePanel::CloseWalletChoice);
    // The bonus wallet button gets no handler and is hidden, which leaves the real balance as the
    // one way to pay.
    if (Button* bonus = walletBonusButton.Get())
        bonus->GetObject().SetActive(false);
    bind(freeTableButton.Get(), FreeTableTag, &OmbrelPaidTablePanel::StartFreeTable);
    bind(noBalanceCloseButton.Get(), NoBalanceCloseTag,
         [](OmbrelPaidTablePanel& panel) { SetActive(panel.noBalancePanel.Get(), false); });
    bind(noPlayersFoundCloseButton.Get(), NoPlayersCloseTag,
         [](OmbrelPaidTablePanel& panel) { SetActive(panel.noPlayersFoundPanel.Get(), false); });
    bind(leftArrow.Get(), PrevTag, &OmbrelPaidTablePanel::ShowPrevCard);
    bind(rightArrow.Get(), NextTag, &OmbrelPaidTablePanel::ShowNextCard);
    SetActive(eliteOptionsPanel.Get(), false);
}

void OmbrelPaidTablePanel::AttachToStaticRootIfNeeded()
{
    Engine::Object* root = staticOverlayRoot.Get();
    if (!root)
        return;
    for (Engine::Object* overlay : {walletChoicePanel.Get(), inSceneWaitingOverlay.Get(), noBalancePanel.Get(),
                                    noPlayersFoundPanel.Get(), eliteOptionsPanel.Get()})
        if (overlay && overlay != root)
        {
            RectTransform& rect = RectTransform::Of(*overlay);
            // The position on the canvas is read before the change of parent and written back
            // after it, so the overlay stays where it was although its anchored position now
            // counts from another parent.
            const QPointF onScreen = rect.CanvasPosition();
            overlay->SetParent(root);
            rect.SetCanvasPosition(onScreen);
        }
}

// ---- The elite choice

TarneebGameMode OmbrelPaidTablePanel::ResolveEliteGameMode(Engine::Runtime& runtime, EliteTableMode mode)
{
    const App::GameSession* session = App::GameSession::Instance(runtime);
    const std::optional<TarneebGameMode> selected = session ? session->TryGetSelectedGameMode() : std::nullopt;
    const bool fast = mode == EliteTableMode::FastComplex;
    if (selected && OstrelTable::IsTrixMode(*selected))
        return fast ? TarneebGameMode::TrixComplex : TarneebGameMode::Trix;
    if (selected == TarneebGameMode::Concan)
        return TarneebGameMode::Concan;
    return fast ? TarneebGameMode::Classic : TarneebGameMode::FortyOne;
}

// The resolved mode becomes the session's selection and so the input of the next resolve. That is
// stable because a result stays in its family: after FortyOne, choosing fast gives Classic, and
// choosing classic again gives FortyOne.
void OmbrelPaidTablePanel::SetSelectedEliteTableMode(EliteTableMode mode)
{
    selectedEliteTableMode = mode;
    gameMode = ResolveEliteGameMode(GetRuntime(), mode);
    App::GameSession::EnsureExists(GetRuntime()).SetSelectedGameMode(gameMode);
}

void OmbrelPaidTablePanel::Open(EliteTableMode mode)
{
    SetSelectedEliteTableMode(mode);
    ShowPanel();
}

void OmbrelPaidTablePanel::OpenEliteModeOptions()
{
    if (_isJoining)
        return;
    // One tap on the elite item may arrive here through the carousel and through the entry's own
    // button: it toggles once.
    const int frame = GetRuntime().GetClock().FrameCount();
    // If both routes call in frame 120, the first opens the options and the second would find them
    // open and close them at once. Comparing the frame number drops the second call.
    if (frame == _lastEliteToggleFrame)
        return;
    _lastEliteToggleFrame = frame;
    Engine::Object* options = eliteOptionsPanel.Get();
    if (options && options->ActiveSelf())
    {
        CloseEliteModeOptions(true);
        return;
    }
    SetEliteDecorationsVisible(false);
    TableModeOptionSpriteSwitcher::RefreshAll(GetRuntime());
    ShowEliteOptionFaces();
    if (options)
    {
        options->SetActive(true);
        options->SetAsLastSibling();
    }
    GetRuntime().GetLog().Info("[EliteTable] Open elite mode options");
}

// Each option names the mode it starts for the selected family; the pictures are the switcher's.
void OmbrelPaidTablePanel::ShowEliteOptionFaces()
{
    for (const bool fast : {true, false})
    {
        Button* button = (fast ? eliteFastButton : eliteClassicButton).Get();
        if (!button)
            continue;
        // Uses the same resolver that SelectEliteModeAndOpen reaches through
        // SetSelectedEliteTableMode, so the caption agrees with the mode that a tap selects.
        const TarneebGameMode mode =
            ResolveEliteGameMode(GetRuntime(), fast ? EliteTableMode::FastComplex : EliteTableMode::ClassicNormal);
        for (const auto& child : button->GetObject().Children())
            if (Text* caption = TextOn(child.get()))
                caption->SetText(OptionCaption(mode, fast));
    }
}

void OmbrelPaidTablePanel::CloseEliteModeOptions(bool forceRestoreDecorations)
{
    SetActive(eliteOptionsPanel.Get(), false);
    // A panel that the deposit panel's way back took away is not up either.
    const bool panelUp = (_isPanelVisible || _isPanelAnimating) && ombrButtonsPanel && ombrButtonsPanel->ActiveSelf();
    // The decorations stay hidden while the paid panel is up, as they were hidden for it. A forced
    // restore skips that test and is used when the player toggles the options shut.
    if (forceRestoreDecorations || !panelUp)
        SetEliteDecorationsVisible(true);
}

void OmbrelPaidTablePanel::SelectEliteModeAndOpen(EliteTableMode mode)
{
    SetSelectedEliteTableMode(mode);
    CloseEliteModeOptions(false);
    GetRuntime().GetLog().Info(mode == EliteTableMode::FastComplex
                                   ? "[EliteTable] Selected FastComplex, opening OmbrelPaidTablePanel"
                                   : "[EliteTable] Selected ClassicNormal, opening OmbrelPaidTablePanel");
    // This has to follow CloseEliteModeOptions, which brings the decorations back when the paid
    // panel is not yet up.
    SetEliteDecorationsVisible(false);
    ShowPanel();
}

// _isPanelVisible changes when a slide ends, not when it starts. A press during the opening slide
// therefore reaches ShowPanel, which ignores it, and a press during the closing slide restarts the
// closing from the current position.
void OmbrelPaidTablePanel::TogglePanel()
{
    if (_isPanelVisible)
        HidePanel();
    else
        ShowPanel();
}

// ---- The chest decorations

void OmbrelPaidTablePanel::ResolveEliteDecorationTargets()
{
    // One lost target is enough to look up the whole list again. Targets that are not found stay
    // in it as empty entries, so positions in the list keep their meaning.
    const bool missing = std::any_of(eliteDecorationsToHide.begin(), eliteDecorationsToHide.end(),
                                     [](const Engine::Handle<Engine::Object>& target) { return !target; });
    if (eliteDecorationsToHide.empty() || missing)
    {
        Engine::Runtime& runtime = GetRuntime();
        eliteDecorationsToHide = {
            FindTrimmedIgnoringCase(runtime, {u"PNL_WeeklyChest", u"WeeklyChest", u"IMG_WeeklyChest"}),
            FindTrimmedIgnoringCase(runtime, {u"PNL_EliteChest", u"EliteChest", u"IMG_EliteChest"}),
        };
    }
    // Entry i holds the scale of target i, with 1.0 for an empty one. The scales are read again
    // only when the two lists differ in length, so a later scale change on a target does not
    // replace its recorded base.
    if (_eliteDecorationBaseScales.size() != eliteDecorationsToHide.size())
    {
        _eliteDecorationBaseScales.clear();
        for (const Engine::Handle<Engine::Object>& target : eliteDecorationsToHide)
            _eliteDecorationBaseScales.push_back(target ? RectTransform::Of(*target).Scale() : 1.0);
    }
}

void OmbrelPaidTablePanel::SetEliteDecorationsVisible(bool visible)
{
    ResolveEliteDecorationTargets();
    for (size_t i = 0; i < eliteDecorationsToHide.size(); ++i)
        if (Engine::Object* target = eliteDecorationsToHide[i].Get())
        {
            if (visible)
                RectTransform::Of(*target).SetScale(_eliteDecorationBaseScales[i]);
            target->SetActive(visible);
        }
    GetRuntime().GetLog().Info(visible ? "[EliteTable] Chest buttons shown." : "[EliteTable] Chest buttons hidden.");
}

// ---- Showing and hiding the paid table panel

void OmbrelPaidTablePanel::ShowPanel()
{
    Engine::Object* panel = ombrButtonsPanel.Get();
    // A running slide is left to finish, so a request to show is dropped while the panel is still
    // sliding away.
    if (!panel || !_canvasGroup || _isPanelAnimating)
        return;
    panel->SetActive(true);
    panel->SetAsLastSibling();
    SetActive(panelCancelButton, true);
    AnimatePanel(true);
}

void OmbrelPaidTablePanel::HidePanel()
{
    if (!ombrButtonsPanel || !_canvasGroup)
        return;
    // Unlike ShowPanel, this may interrupt a running slide; AnimatePanel stops the old routine
    // first so that two of them do not write to the panel at once. The decorations return at the
    // start of the slide, not at its end.
    AnimatePanel(false);
    SetEliteDecorationsVisible(true);
}

void OmbrelPaidTablePanel::AnimatePanel(bool show)
{
    _panelAnimRoutine.Stop();
    _isPanelAnimating = true;
    _panelAnimRoutine = StartRoutine(AnimatePanelRoutine(this, show));
}

Engine::Routine OmbrelPaidTablePanel::AnimatePanelRoutine(Engine::Handle<OmbrelPaidTablePanel> self, bool show)
{
    Engine::Runtime& runtime = self->GetRuntime();
    // The lower limit keeps the division below from dividing by zero when animationDuration is
    // zero or negative.
    const double length = std::max(self->animationDuration, 0.01);
    // Starting from the present alpha and position lets an interrupted slide turn round without a
    // jump.
    const double fromAlpha = self->_canvasGroup->Alpha();
    const QPointF from = RectTransform::Of(*self->ombrButtonsPanel).AnchoredPosition();
    const double toAlpha = show ? 1 : 0;
    const QPointF to = show ? self->_initialAnchoredPos : self->_initialAnchoredPos - QPointF(0, self->slideDistance);
    double elapsed = 0;
    while (elapsed < length)
    {
        co_await Engine::NextFrame();
        elapsed += runtime.GetClock().DeltaTime();
        // With a length of 0.4 s and 0.1 s elapsed, t is 0.25 and an opening panel has alpha 0.25
        // and a quarter of its way behind it. A long frame that overshoots is held at 1.
        const double t = std::clamp(elapsed / length, 0.0, 1.0);
        // The group and the panel may have been destroyed while the routine waited for the frame,
        // so both are looked up again on each pass.
        Group* group = self->_canvasGroup.Get();
        Engine::Object* panel = self->ombrButtonsPanel.Get();
        if (!group || !panel)
            co_return;
        group->SetAlpha(fromAlpha + (toAlpha - fromAlpha) * t);
        RectTransform::Of(*panel).SetAnchoredPosition(from + (to - from) * t);
    }
    Group* group = self->_canvasGroup.Get();
    Engine::Object* panel = self->ombrButtonsPanel.Get();
    if (!group || !panel)
        co_return;
    group->SetAlpha(toAlpha);
    RectTransform::Of(*panel).SetAnchoredPosition(to);
    // Input follows the end of the slide: an opening panel cannot be used before it has arrived,
    // and a closing one keeps its input settings until it is gone. CloseOrCancelPanel counts a
    // panel that still blocks raycasts as up.
    group->SetInteractable(show);
    group->SetBlocksRaycasts(show);
    self->_isPanelAnimating = false;
    self->_isPanelVisible = show;
}

// ---- The shown card

void OmbrelPaidTablePanel::ShowCardOn(Image* image, Text* feeText, Text* prizeText, int index)
{
    // An index outside the cards clears the picture and both texts; UpdateCarouselUI passes -1 for
    // this when there are no cards. A fee of 0 likewise leaves the texts empty instead of showing
    // a zero price.
    const bool present = index >= 0 && index < int(tableCards.size());
    if (image)
        image->SetSprite(present ? tableCards[size_t(index)].tableImage : QString());
    const int fee = present ? ResolveEntryFee(index) : 0;
    if (feeText)
        feeText->SetText(fee > 0 ? CoinsText(fee) : QString());
    if (prizeText)
        prizeText->SetText(fee > 0 ? CoinsText(OstrelTable::PaidTableEconomy::GetPrizeOrDefault(fee)) : QString());
}

void OmbrelPaidTablePanel::UpdateCarouselUI()
{
    if (!cardImage)
        return;
    if (tableCards.empty())
    {
        ShowCardOn(cardImage.Get(), cardFeeText.Get(), cardPrizeText.Get(), -1);
        SetCarouselInteractable(false);
        return;
    }
    // Brings the index back into range if the list has become shorter: with three cards, an index
    // of 5 becomes 2.
    _currentIndex = std::clamp(_currentIndex, 0, int(tableCards.size()) - 1);
    ShowCardOn(cardImage.Get(), cardFeeText.Get(), cardPrizeText.Get(), _currentIndex);
    SetCarouselInteractable(!_isJoining);
}

void OmbrelPaidTablePanel::SetCarouselInteractable(bool value)
{
    // Each button greys itself while it cannot be used.
    for (Button* button : {cardButton.Get(), leftArrow.Get(), rightArrow.Get(), freeTableButton.Get()})
        if (button)
            button->SetInteractable(value);
}

int OmbrelPaidTablePanel::ResolveEntryFeeForCurrentCard() const
{
    if (tableCards.empty())
        return 0;
    return ResolveEntryFee(std::clamp(_currentIndex, 0, int(tableCards.size()) - 1));
}

// The fixed fees come first, and a card's own entryFee counts only past the end of that list. Such
// a fee must also have a prize in the economy, otherwise the result is 0, which means that the
// card cannot be joined.
int OmbrelPaidTablePanel::ResolveEntryFee(int index) const
{
    if (index < 0)
        return 0;
    // This branch does not check that a card exists at the index. Both callers do so beforehand,
    // one by testing the range and the other by clamping.
    if (index < int(FixedEntryFees.size()))
        return FixedEntryFees[size_t(index)];
    if (index >= int(tableCards.size()))
        return 0;
    const int fee = std::max(0, tableCards[size_t(index)].entryFee);
    return OstrelTable::PaidTableEconomy::TryGetPrize(fee) ? fee : 0;
}

// ---- The join

void OmbrelPaidTablePanel::OpenWalletChoice()
{
    if (_isJoining || tableCards.empty())
        return;
    // The fee is fixed at the moment of the tap and must be set before ConfirmJoinWithBalance,
    // which returns when it is not above 0.
    _pendingFee = ResolveEntryFeeForCurrentCard();
    if (_pendingFee <= 0)
        return;
    // Despite the method's name no choice is opened: the wallet panel is put away and the join
    // goes straight on with the balance. The panel is left alone if its object is also one of the
    // close buttons, which would vanish with it.
    if (!IsSharedPanelCloseObject(walletChoicePanel.Get()))
        SetActive(walletChoicePanel.Get(), false);
    ConfirmJoinWithBalance();
}

void OmbrelPaidTablePanel::ConfirmJoinWithBalance()
{
    if (!IsSharedPanelCloseObject(walletChoicePanel.Get()))
        SetActive(walletChoicePanel.Get(), false);
    if (_pendingFee <= 0 || _isJoining)
        return;
    App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    if (!session.IsLoggedIn())
    {
        GetRuntime().GetLog().Warning("[OmbrelPaidTablePanel] Cannot join paid table without login.");
        return;
    }
    // Set before the routine starts, so a second tap while the wallet is being asked for cannot
    // begin another join.
    _isJoining = true;
    _handedOver = false;
    SetCarouselInteractable(false);
    ShowWaitingOverlay(QString::fromLatin1(CheckingBalanceText));
    // The fee goes in as an argument because ResetSearchUI sets _pendingFee back to 0, and the
    // check must go on comparing with the amount that was tapped.
    _balanceRoutine = StartRoutine(CheckBalanceAndJoin(this, _pendingFee));
}

void OmbrelPaidTablePanel::CloseWalletChoice()
{
    SetActive(walletChoicePanel.Get(), false);
}

Engine::Routine OmbrelPaidTablePanel::CheckBalanceAndJoin(Engine::Handle<OmbrelPaidTablePanel> self, int fee)
{
    Engine::Runtime& runtime = self->GetRuntime();
    App::GameSession& session = App::GameSession::EnsureExists(runtime);
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    // The session's stored balance is the starting value; it decides the check when the reply
    // arrives without a balance.
    int balance = session.Balance();
    bool loaded = false;
    QString failure;
    bool failed = false;
    // The callbacks write into this routine's own locals, which are read once the wait below is
    // over.
    Engine::Routine wallet = client.GetWallet(
        session.AccessToken(),
        [&](Backend::WalletDto reply) {
            // A reply without a balance keeps the stored one.
            balance = reply.balance.value_or(balance);
            loaded = true;
        },
        [&](QString error) {
            failure = std::move(error);
            failed = true;
        });
    co_await wallet;
    // The lobby may have gone during the request, so the component is looked up again before
    // anything of it is used.
    OmbrelPaidTablePanel* panel = self.Get();
    if (!panel)
        co_return;
    // The session takes the new balance even when it turns out too low for the table.
    if (loaded)
        session.SetWalletBalance(balance);
    if (failed)
        runtime.GetLog().Warning("[OmbrelPaidTablePanel] Wallet check failed: {0}", failure);
    // A balance equal to the fee is enough: with a fee of 500, 500 goes on to the launcher and 499
    // brings the notice. A failed request is logged and ends the join without the notice, since
    // the balance is then unknown.
    if (loaded && !failed && balance >= fee)
    {
        panel->ShowWaitingOverlay(QString::fromLatin1(WaitingForPlayersText));
        for (const Engine::Handle<Text>& slot : panel->waitingPlayerNameTexts)
            if (Text* text = slot.Get())
                text->SetText(QString());
        // Set before the launcher is called, because a road can end inside that call and EndJoin
        // then clears the flag. Set afterwards, it would stay true with no join running.
        panel->_handedOver = true;
        OstrelTableLauncher* launcher = panel->Launcher();
        launcher->StartPaidOstrelTable(panel->gameMode, fee, QString());
        // A road that ended at once has already given the panel back; one that never began leaves the
        // launcher idle, and nothing would ever end the wait.
        if (OmbrelPaidTablePanel* still = self.Get();
            still && still->IsWaitingForPlayers() && !launcher->IsConnectionOperationInProgress())
            still->EndJoin();
        // The join stays open here on purpose: it now ends through OnStartRoadEnded or through a
        // cancel by the player.
        co_return;
    }
    if (loaded && !failed)
        panel->ShowNoBalance();
    // ResetSearchUI, called from here, does not touch noBalancePanel, so a notice just shown
    // remains after the waiting overlay has gone.
    panel->EndJoin();
}

void OmbrelPaidTablePanel::ShowNoBalance()
{
    if (Engine::Object* notice = noBalancePanel.Get())
    {
        notice->SetActive(true);
        notice->SetAsLastSibling();
    }
}

// Setting these states again changes nothing further, so it does no harm when a cancel and the
// launcher's end signal both lead here.
void OmbrelPaidTablePanel::EndJoin()
{
    ResetSearchUI();
    SetCarouselInteractable(true);
    _isJoining = false;
    _handedOver = false;
}

void OmbrelPaidTablePanel::OnStartRoadEnded(bool succeeded)
{
    // A table on its way replaces the lobby; any other end gives the panel back to the player.
    if (!succeeded && IsWaitingForPlayers())
    {
        GetRuntime().GetLog().Info("[OmbrelPaidTablePanel] Paid start ended without a table.");
        EndJoin();
    }
}

// ---- The waiting overlay

void OmbrelPaidTablePanel::ShowWaitingOverlay(const QString& message)
{
    if (hideOMBRButtonsWhileWaiting)
        SetActive(ombrButtonsPanel.Get(), false);
    if (Engine::Object* overlay = inSceneWaitingOverlay.Get())
    {
        overlay->SetActive(true);
        overlay->SetAsLastSibling();
    }
    // With no sprite configured, the image keeps its picture and its active state.
    if (Image* image = waitingOverlayImage.Get(); image && !waitingOverlaySprite.isEmpty())
    {
        image->SetSprite(waitingOverlaySprite);
        image->GetObject().SetActive(true);
    }
    for (Text* text : {inSceneWaitingLabel.Get(), searchingText.Get()})
        if (text)
        {
            text->GetObject().SetActive(true);
            text->SetText(message);
        }
    SetActive(cancelButton, true);
    StartDots(message);
}

void OmbrelPaidTablePanel::StartDots(const QString& message)
{
    StopDots();
    _dotsRoutine = StartRoutine(AnimateDots(this, message));
}

void OmbrelPaidTablePanel::StopDots()
{
    _dotsRoutine.Stop();
    _dotsRoutine = {};
}

Engine::Routine OmbrelPaidTablePanel::AnimateDots(Engine::Handle<OmbrelPaidTablePanel> self, QString message)
{
    for (int step = 0;; ++step)
    {
        // The dots run 1, 2, 3, 0 and round again: step 0 gives one, step 2 gives three and step 3
        // gives none. Each text is built from the message and not from the label, so dots do not
        // pile up. The loop has no end of its own and runs until StopDots.
        const int dots = (step + 1) % 4;
        const QString text = message + QString(dots, u'.');
        for (Text* label : {self->inSceneWaitingLabel.Get(), self->searchingText.Get()})
            if (label)
                label->SetText(text);
        co_await Engine::WaitSeconds(DotsStepSeconds);
    }
}

void OmbrelPaidTablePanel::ResetSearchUI()
{
    StopDots();
    // With the fee back at 0, ConfirmJoinWithBalance refuses to run until a card has been tapped
    // again.
    _pendingFee = 0;
    _lastPlayersCount = 0;
    if (!IsSharedPanelCloseObject(walletChoicePanel.Get()))
        SetActive(walletChoicePanel.Get(), false);
    SetActive(inSceneWaitingOverlay.Get(), false);
    SetActive(inSceneWaitingLabel, false);
    SetActive(searchingText, false);
    // One button may serve as both the waiting cancel and a panel close. Hiding it here would
    // leave the panel without its close button.
    if (!IsSharedPanelCloseButton(cancelButton.Get()))
        SetActive(cancelButton, false);
    SetActive(staticButton, false);
    // Undoes the hiding done by ShowWaitingOverlay. This sets the object's active state and not
    // its alpha, so a panel that has slid away stays transparent.
    if (hideOMBRButtonsWhileWaiting)
        SetActive(ombrButtonsPanel.Get(), true);
    for (const Engine::Handle<Text>& slot : waitingPlayerNameTexts)
        if (Text* text = slot.Get())
            text->SetText(QString());
}

// Compares by object, so it also recognises a wallet panel field that points at the object of a
// close button. Null counts as not shared, and SetActive ignores null in turn.
bool OmbrelPaidTablePanel::IsSharedPanelCloseObject(const Engine::Object* object) const
{
    if (!object)
        return false;
    for (const Button* button : {panelCancelButton.Get(), cancelButton.Get(), eliteOptionsCloseButton.Get()})
        if (button && &button->GetObject() == object)
            return true;
    return false;
}

bool OmbrelPaidTablePanel::IsSharedPanelCloseButton(const Button* button) const
{
    return button && (button == panelCancelButton.Get() || button == eliteOptionsCloseButton.Get());
}

// ---- Cancel and close

void OmbrelPaidTablePanel::CancelWaiting()
{
    // Told in both phases of a join, although during the balance check this panel has not yet
    // handed anything to the launcher. EndJoin then runs whether or not the launcher reports an
    // end.
    if (OstrelTableLauncher* launcher = Launcher())
        launcher->CancelTableSearch();
    // The wallet answer that arrives later is dropped with the check.
    _balanceRoutine.Stop();
    _balanceRoutine = {};
    EndJoin();
}

void OmbrelPaidTablePanel::CloseOrCancelPanel()
{
    // During a join the press gives up the wait and leaves the paid panel in place, so another
    // card can be chosen; a further press closes it.
    if (_isJoining)
    {
        CancelWaiting();
        return;
    }
    const Group* group = _canvasGroup.Get();
    // The flags alone do not settle it: a group that still blocks raycasts also counts as an open
    // panel.
    const bool panelUp =
        ombrButtonsPanel && (_isPanelVisible || _isPanelAnimating || (group && group->BlocksRaycasts()));
    const bool optionsUp = eliteOptionsPanel && eliteOptionsPanel->ActiveSelf();
    // With neither panel up, the press still runs the full reset, and HidePanel brings the
    // decorations back. Only when the options stand alone does control reach the call below, which
    // also restores the decorations because the paid panel is down.
    if (panelUp || !optionsUp)
    {
        ResetSearchUI();
        SetCarouselInteractable(true);
        HidePanel();
        return;
    }
    CloseEliteModeOptions(false);
}

// A free table skips the wallet check and the waiting overlay and does not set _isJoining; the
// launcher takes over at once. A paid join in progress blocks it.
void OmbrelPaidTablePanel::StartFreeTable()
{
    if (_isJoining)
        return;
    if (OstrelTableLauncher* launcher = Launcher())
        launcher->StartOstrelTable();
}

} // namespace Velkaro::UI
