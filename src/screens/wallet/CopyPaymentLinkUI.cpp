/*
 * Copies a label's trimmed text when the bound button is clicked, then changes the button's
 * caption for a moment. Bind has to run first, because CopyLink works from the handles it stores.
 * A missing or blank link ends the click with a warning and leaves the caption alone.
 */
#include "screens/wallet/CopyPaymentLinkUI.h"

#include "engine/core/Runtime.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Velkaro::UI
{

void CopyPaymentLinkUI::Bind(Text* link, Button* button, Text* buttonText)
{
    linkText = link;
    copyButtonText = buttonText;
    if (Button* old = copyButton.Get(); old && old != button)
        old->onClick.Remove(this, &CopyPaymentLinkUI::CopyLink);
    copyButton = button;
    if (button)
    {
        // Removing before adding keeps a single hook when the same button is bound again;
        // otherwise one tap would run CopyLink twice.
        button->onClick.Remove(this, &CopyPaymentLinkUI::CopyLink);
        button->onClick.Add(this, &CopyPaymentLinkUI::CopyLink);
    }
}

void CopyPaymentLinkUI::CopyLink()
{
    Engine::Log& log = GetRuntime().GetLog();
    const Text* link = linkText.Get();
    if (!link)
    {
        log.Warning("[CopyPaymentLinkUI] linkText is missing");
        return;
    }
    const QString text = link->Value().trimmed();
    if (text.isEmpty())
    {
        log.Warning("[CopyPaymentLinkUI] Payment link is empty");
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    log.Info("[CopyPaymentLinkUI] Copied payment link: {0}", text);
    if (Text* label = copyButtonText.Get())
    {
        label->SetText(QStringLiteral("تم النسخ"));
        // Without this stop, taps at 0 s and 1 s would let the first routine restore the caption
        // 0.2 s after the second tap.
        _pendingReset.Stop();
        _pendingReset = StartRoutine(ResetLater(this));
    }
}

void CopyPaymentLinkUI::ResetCopyText()
{
    if (Text* label = copyButtonText.Get())
        label->SetText(QStringLiteral("نسخ الرابط"));
}

Engine::Routine CopyPaymentLinkUI::ResetLater(Engine::Handle<CopyPaymentLinkUI> self)
{
    // The component may be destroyed during the wait, so the handle is resolved only afterwards.
    co_await Engine::WaitSeconds(ConfirmSeconds);
    if (CopyPaymentLinkUI* copy = self.Get())
        copy->ResetCopyText();
}

} // namespace Velkaro::UI
