/*
 * Leads the player from the lobby's free-table button through the mode choice to the searching
 * panel. A press goes to the launcher; ShowModeChoice offers the two options of the selected
 * mode's family, and the chosen option's handler starts the launcher with its mode. The designed
 * panel is tried first, and the run-time panel is built only when that panel or one of its buttons
 * is missing. Handlers capture a handle to the entry, not the entry itself, so a press after its
 * destruction does nothing.
 */
#include "screens/lobby/FreeTableEntryUI.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "launch/OstrelTableLauncher.h"
#include "screens/common/ScreenObjects.h"
#include "screens/lobby/LobbyReturnToTablePromptUI.h"
#include "screens/lobby/SearchingTableSpinnerUI.h"
#include "screens/lobby/TableModeOptionSpriteSwitcher.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

using OstrelTable::OstrelTableLauncher;
using OstrelTable::TarneebGameMode;

namespace
{

enum class Family
{
    Trix,
    Concan,
    Tarneeb,
};

// No selection goes with the Trix modes, and Tarneeb takes whatever the first two tests leave.
Family FamilyOf(std::optional<TarneebGameMode> selected)
{
    if (!selected || OstrelTable::IsTrixMode(*selected))
        return Family::Trix;
    return *selected == TarneebGameMode::Concan ? Family::Concan : Family::Tarneeb;
}

// What the run-time panel shows for a family: its title and its two mode buttons, each with the
// object name that the mode's own label gives it.
struct RuntimeChoice
{
    const char* title;
    const char* upperName;
    const char* upperCaption;
    const char* lowerName;
    const char* lowerCaption;
};

RuntimeChoice RuntimeChoiceFor(Family family)
{
    switch (family)
    {
    case Family::Concan: return {"اختر نوع الكونكان", "Concan", "كونكان", "ConcanComplex", "كونكان كومبلكس"};
    case Family::Tarneeb: return {"اختر نوع الطرنيب", "Tarneeb41", "طرنيب 41", "ClassicTarneeb", "طرنيب كلاسيك"};
    // Trix leaves the switch for the return below, so that every path yields a value.
    case Family::Trix: break;
    }
    return {"اختر نوع التريكس", "TrixNormal", "تريكس عادي", "TrixComplex", "تريكس كومبلكس"};
}

// The caption under a designed option: the mode's name, and for Concan which of its two pictures.
const char* OptionCaption(TarneebGameMode mode, bool first)
{
    // Only Concan needs `first`: its two options carry the same mode, so the mode alone could not
    // tell their captions apart.
    switch (mode)
    {
    case TarneebGameMode::TrixComplex: return "تريكس كومبلكس";
    case TarneebGameMode::Trix: return "تريكس";
    case TarneebGameMode::Classic: return "طرنيب 61";
    case TarneebGameMode::FortyOne: return "طرنيب 41";
    case TarneebGameMode::Concan: break;
    }
    return first ? "كونكان سريع" : "كونكان كلاسيك";
}

QString ModeText(TarneebGameMode mode)
{
    // The length is passed along, so the name need not end in a zero.
    return QString::fromUtf8(OstrelTable::ModeName(mode).data(), qsizetype(OstrelTable::ModeName(mode).size()));
}

std::optional<TarneebGameMode> SelectedMode(Engine::Runtime& runtime)
{
    // A missing session reads as no selection, which leads to the Trix options.
    const App::GameSession* session = App::GameSession::Instance(runtime);
    return session ? session->TryGetSelectedGameMode() : std::nullopt;
}

Engine::HandlerId FreeTableButtonHandler(const FreeTableEntryUI* entry)
{
    // The entry's address with a number names one handler, and Remove must be given the same pair
    // as Add. Number 1 is the free-table button, 2 and up the designed options, 10 and 11 the
    // run-time panel.
    return Engine::HandlerId(entry, 1);
}

} // namespace

FreeTableEntryUI& FreeTableEntryUI::Of(OstrelTableLauncher& launcher)
{
    return launcher.GetObject().EnsureComponent<FreeTableEntryUI>();
}

FreeTableEntryUI::Options FreeTableEntryUI::OptionsFor(std::optional<TarneebGameMode> selected)
{
    switch (FamilyOf(selected))
    {
    // Both Concan options start the same mode; the buttons differ only in what they show.
    case Family::Concan: return {TarneebGameMode::Concan, TarneebGameMode::Concan};
    case Family::Tarneeb: return {TarneebGameMode::Classic, TarneebGameMode::FortyOne};
    case Family::Trix: break;
    }
    return {TarneebGameMode::TrixComplex, TarneebGameMode::Trix};
}

OstrelTableLauncher* FreeTableEntryUI::Launcher() const
{
    return GetObject().GetComponent<OstrelTableLauncher>();
}

void FreeTableEntryUI::OnDestroy()
{
    // The button is a separate object and may outlive the entry, so its handler is taken off here.
    UnhookFreeTableButton();
}

// ---- The free-table button

void FreeTableEntryUI::HookFreeTableButton()
{
    // Unhooking first leaves no handler behind on an earlier button. It also empties _button, so
    // after an early return below SetButtonInteractable does nothing.
    UnhookFreeTableButton();
    OstrelTableLauncher* launcher = Launcher();
    if (!launcher)
        return;
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object* object = runtime.Find(launcher->freeTableButtonName, Engine::NameRule::Exact, false);
    if (!object)
        return;
    Button* button = object->GetComponent<Button>();
    if (!button)
    {
        runtime.GetLog().Warning("[OstrelTable] {0} has no Button component.", launcher->freeTableButtonName);
        return;
    }
    _button = button;
    button->onClick.Remove(FreeTableButtonHandler(this));
    button->onClick.Add(FreeTableButtonHandler(this), [self = Engine::Handle<FreeTableEntryUI>(this)] {
        if (FreeTableEntryUI* entry = self.Get())
            entry->OnFreeTableButtonClicked();
    });
    runtime.GetLog().Info("[OstrelTable] Free table button hooked.");
}

void FreeTableEntryUI::UnhookFreeTableButton()
{
    if (Button* button = _button.Get())
        button->onClick.Remove(FreeTableButtonHandler(this));
    _button = nullptr;
}

void FreeTableEntryUI::OnFreeTableButtonClicked()
{
    // The launcher's own entry: it refuses while a start runs, then asks for the choice.
    if (OstrelTableLauncher* launcher = Launcher())
        launcher->StartOstrelTable();
}

void FreeTableEntryUI::SetButtonInteractable(bool interactable)
{
    if (Button* button = _button.Get())
        button->SetInteractable(interactable);
}

// ---- The mode choice

void FreeTableEntryUI::ShowModeChoice()
{
    // True also means that an open designed panel was just closed, and then no run-time panel may
    // appear.
    if (TryShowDesignedFreeModeChoice())
        return;
    // The old run-time panel is thrown away and not reused, because its title and buttons depend
    // on the mode selected when it was built.
    if (Engine::Object* previous = _modePanel.Get())
        GetRuntime().Destroy(*previous);
    _modePanel = nullptr;
    BuildModeChoicePanel();
    // Still empty when the panel could not be made; then nothing is shown.
    if (Engine::Object* panel = _modePanel.Get())
    {
        panel->SetActive(true);
        panel->SetAsLastSibling();
    }
}

void FreeTableEntryUI::HideModeChoice()
{
    if (Engine::Object* panel = _modePanel.Get())
        panel->SetActive(false);
}

// Only empty handles are searched for again, so a live object found earlier is kept and one
// destroyed with its lobby is replaced.
void FreeTableEntryUI::ResolveFreeModeOptionTargets()
{
    Engine::Runtime& runtime = GetRuntime();
    const auto buttonOf = [&runtime](const char* name) -> Button* {
        Engine::Object* object = FindActiveFirst(runtime, name);
        return object ? object->GetComponent<Button>() : nullptr;
    };
    if (!_freeOptionsPanel)
        _freeOptionsPanel = FindActiveFirst(runtime, FreeOptionsPanelName);
    if (!_freeFastButton)
        _freeFastButton = buttonOf(FreeFastButtonName);
    if (!_freeClassicButton)
        _freeClassicButton = buttonOf(FreeClassicButtonName);
    // One dead handle renews the whole list. A name that is not found adds no entry: with a single
    // chest in the lobby the list holds one handle, and the other chest is not looked for until
    // that handle dies.
    if (_freeDecorationsToHide.empty() || HasMissingFreeDecorations())
    {
        _freeDecorationsToHide.clear();
        for (QStringView name : {u"PNL_WeeklyChest", u"PNL_EliteChest"})
            if (Engine::Object* decoration = FindActiveFirst(runtime, name))
                _freeDecorationsToHide.emplace_back(decoration);
    }
}

bool FreeTableEntryUI::HasMissingFreeDecorations() const
{
    // False for an empty list, which is why the caller tests for empty separately.
    return std::ranges::any_of(_freeDecorationsToHide, [](const auto& decoration) { return !decoration; });
}

void FreeTableEntryUI::SetFreeDecorationsVisible(bool visible)
{
    for (const auto& decoration : _freeDecorationsToHide)
        if (Engine::Object* object = decoration.Get(); object && object->ActiveSelf() != visible)
            object->SetActive(visible);
}

void FreeTableEntryUI::CloseFreeModeOptions(bool restoreDecorations)
{
    // Resolving first lets a close work even when the choice was not opened through this entry.
    ResolveFreeModeOptionTargets();
    if (Engine::Object* panel = _freeOptionsPanel.Get())
        panel->SetActive(false);
    // False does more than leave the decorations alone: any that still show are hidden.
    SetFreeDecorationsVisible(restoreDecorations);
}

bool FreeTableEntryUI::TryShowDesignedFreeModeChoice()
{
    ResolveFreeModeOptionTargets();
    Engine::Object* panel = _freeOptionsPanel.Get();
    Button* fast = _freeFastButton.Get();
    Button* classic = _freeClassicButton.Get();
    // All three parts are needed. Nothing has been changed yet, so the caller can fall back to the
    // run-time panel.
    if (!panel || !fast || !classic)
        return false;
    // Tested in the hierarchy: a panel that is active itself but lies under an inactive parent is
    // not on screen and counts as closed.
    if (panel->ActiveInHierarchy())
    {
        CloseFreeModeOptions(true);
        return true;
    }
    const Options options = OptionsFor(SelectedMode(GetRuntime()));
    const Engine::Handle<FreeTableEntryUI> self(this);
    const auto wire = [&self](Button& button, TarneebGameMode mode) {
        // All handlers go, not just the one with the new id: the id depends on the mode, so after
        // a change from Tarneeb to Trix the old handler would stay and a press would start both
        // modes.
        button.onClick.Clear();
        // Concan gives both buttons the same id, which does no harm because each button has its
        // own handler list.
        button.onClick.Add(Engine::HandlerId(self.Get(), 2 + int(mode)), [self, mode] {
            if (FreeTableEntryUI* entry = self.Get())
                if (OstrelTableLauncher* launcher = entry->Launcher())
                    launcher->StartDesignedFreeMode(mode);
        });
    };
    wire(*fast, options.first);
    wire(*classic, options.second);
    SetTextOn(&fast->GetObject(), QString::fromUtf8(OptionCaption(options.first, true)));
    SetTextOn(&classic->GetObject(), QString::fromUtf8(OptionCaption(options.second, false)));

    // Added before RefreshAll, so that the panel already has its switcher when that runs.
    if (!panel->GetComponent<TableModeOptionSpriteSwitcher>())
        panel->AddComponent<TableModeOptionSpriteSwitcher>();
    TableModeOptionSpriteSwitcher::RefreshAll(GetRuntime());
    SetFreeDecorationsVisible(false);
    panel->SetActive(true);
    panel->SetAsLastSibling();
    GetRuntime().GetLog().Info("[FreeTable] Open free mode options. Fast={0}, Classic={1}", ModeText(options.first),
                               ModeText(options.second));
    return true;
}

void FreeTableEntryUI::BuildModeChoicePanel()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object& canvas = EnsureOverlayCanvas(runtime, 100);
    Engine::Object* panel = MakePanel(runtime, QLatin1String(RuntimePanelFile), &canvas);
    if (!panel)
        return;
    // The panel stays hidden while it is filled in; ShowModeChoice activates it.
    panel->SetActive(false);
    _modePanel = panel;

    const Family family = FamilyOf(SelectedMode(runtime));
    const Options options = OptionsFor(SelectedMode(runtime));
    const RuntimeChoice choice = RuntimeChoiceFor(family);
    const Engine::Handle<FreeTableEntryUI> self(this);
    SetTextOn(FindUnder(*panel, u"Title"), QString::fromUtf8(choice.title));

    // The designed name is replaced once the object is found, so a panel can be wired only once;
    // ShowModeChoice always builds a new one. An object without a Button still gets its name and
    // caption.
    const auto wireMode = [&](QStringView designedName, const char* name, const char* caption, TarneebGameMode mode) {
        Engine::Object* object = FindUnder(*panel, designedName);
        if (!object)
            return;
        object->SetName(QLatin1String(name));
        SetTextOn(object, QString::fromUtf8(caption));
        if (Button* button = object->GetComponent<Button>())
            button->onClick.Add(Engine::HandlerId(this, 10), [self, mode] {
                if (FreeTableEntryUI* entry = self.Get())
                    if (OstrelTableLauncher* launcher = entry->Launcher())
                        launcher->StartOstrelTable(mode);
            });
    };
    // Upper takes the second option and lower the first, which must agree with the texts of
    // RuntimeChoiceFor: for Tarneeb the upper button says 41 and starts FortyOne, the lower one
    // starts Classic.
    wireMode(u"UpperModeButton", choice.upperName, choice.upperCaption, options.second);
    wireMode(u"LowerModeButton", choice.lowerName, choice.lowerCaption, options.first);
    if (Engine::Object* object = FindUnder(*panel, u"Cancel"))
        if (Button* cancel = object->GetComponent<Button>())
            cancel->onClick.Add(Engine::HandlerId(this, 11), [self] {
                if (FreeTableEntryUI* entry = self.Get())
                    entry->HideModeChoice();
            });
}

// ---- The free searching panel

void FreeTableEntryUI::SetFreeSearchingPanelVisible(bool visible)
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object* panel = FindActiveFirst(runtime, FreeSearchingPanelName);
    if (!panel)
        return;
    auto& spinner = panel->EnsureComponent<SearchingTableSpinnerUI>();
    // Set on each call, because the panel found may belong to a new lobby whose spinner has
    // neither field yet.
    spinner.searchingTablePanel = panel;
    spinner.searchingTableSpinnerImage = SearchingTableSpinnerUI::FindSpinnerImage(*panel);
    if (!visible)
    {
        spinner.Hide();
        return;
    }
    // The return prompt is held back before the panel shows, so that it does not come up over a
    // search that is starting.
    LobbyReturnToTablePromptUI::SuppressBriefly(runtime, ReturnPromptSuppressSeconds);
    spinner.Show();
    panel->SetAsLastSibling();
    runtime.GetLog().Info("[FreeTable] Searching panel shown.");
}

bool FreeTableEntryUI::IsFreeSearchingPanelVisible(Engine::Runtime& runtime)
{
    const Engine::Object* panel = FindActiveFirst(runtime, FreeSearchingPanelName);
    // A panel under an inactive parent counts as not visible, even if it is active itself.
    return panel && panel->ActiveInHierarchy();
}

void FreeTableEntryUI::HideLocalWaitingPanelsAfterLeave(Engine::Runtime& runtime)
{
    // A panel that is not found is skipped, so the lobby need not have all three.
    for (QStringView name : {u"UI_FreeTableWaitingPanel", u"SearchingTablePanelfree", u"SearchingTablePanel"})
        if (Engine::Object* panel = FindActiveFirst(runtime, name))
            panel->SetActive(false);
}

} // namespace Velkaro::UI
