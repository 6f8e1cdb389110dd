#pragma once
// A copy button beside a payment link: a tap puts the link's text on the clipboard and says "تم النسخ"
// on the button for 1.2 s after the last tap, then "نسخ الرابط" again. The deposit panel gives one to
// each of its pay-to labels.

#include "engine/objects/Object.h"

namespace Velkaro::UI
{

class Button;
class Text;

class CopyPaymentLinkUI final : public Engine::Component
{
public:
    static constexpr double ConfirmSeconds = 1.2;

    Engine::Handle<Text> linkText;
    Engine::Handle<Button> copyButton;
    Engine::Handle<Text> copyButtonText;

    // Sets the three parts and hooks the button once.
    void Bind(Text* link, Button* button, Text* buttonText);
    void CopyLink();
    void ResetCopyText();

private:
    static Engine::Routine ResetLater(Engine::Handle<CopyPaymentLinkUI> self);

    Engine::RoutineRef _pendingReset;
};

} // namespace Velkaro::UI
