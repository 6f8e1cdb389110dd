#pragma once
// Long-press paste on every field of the active screen: holding a finger on a field for 0.55 s, with
// text in the clipboard, shows a small paste button 46 units above the finger; tapping it replaces the
// field's whole text by the clipboard's and leaves the caret at the end. The service lives on its own
// persistent object and finds the fields itself: when it starts, on every scene load, and every 1.5 s
// of real time, so that fields made at run time are covered too. Fields of persistent objects are not.

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "ui/InputField.h"

#include <QPointF>

namespace Velkaro::UI
{

class InputFieldLongPressPasteSupport final : public Engine::Component
{
public:
    static constexpr double LongPressSeconds = 0.55;
    static constexpr double BindIntervalSeconds = 1.5;
    static constexpr double PopupLift = 46;
    static constexpr const char* PasteArabicText = "لصق";
    static constexpr const char* ObjectName = "InputFieldLongPressPasteSupport";
    static constexpr const char* PopupObjectName = "InputFieldPastePopup";

    // The hold on one field: started by a press, ended by the release or the pointer leaving it.
    class LongPressPasteTarget final : public Engine::Component
    {
    public:
        void Bind(InputFieldLongPressPasteSupport& owner, InputField& field);

    protected:
        void OnDestroy() override;

    private:
        static Engine::Routine WaitForHold(Engine::Handle<LongPressPasteTarget> self, QPointF canvasPoint);
        void Unbind();

        Engine::Handle<InputFieldLongPressPasteSupport> _owner;
        Engine::Handle<InputField> _field;
        Engine::RoutineRef _pressRoutine;
    };

    // Installer for the after-first-scene point; a headless device has no fields.
    static void Install(Engine::Runtime& runtime);

    // Gives every field of the active scene its long-press target.
    void BindSceneInputs();
    // Shows the paste button for the field above the point of its canvas (y up), when the clipboard
    // holds text.
    void ShowPopup(InputField& field, QPointF canvasPoint);
    void PasteIntoActiveInput();
    void HidePopup();

    // The paste button, while one is made.
    Engine::Object* Popup() const { return _popupObject.Get(); }
    bool IsPopupShown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static Engine::Routine BindLater(Engine::Handle<InputFieldLongPressPasteSupport> self);
    Engine::Object* EnsurePopup(Engine::Object& canvas);
    void OnSceneLoaded(Engine::Scene& scene);

    Engine::Handle<Engine::Object> _popupObject;
    Engine::Handle<InputField> _activeInput;
    Engine::RoutineRef _nextBind;
};

} // namespace Velkaro::UI
