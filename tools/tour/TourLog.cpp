/*
 * Keeps the record of a tour and turns what the screen shows into a state name with a short
 * detail. ReadScreenState looks at the scene first and then at the panels shown in it, and its
 * result is meant for Note, which logs and photographs a state the first time it comes. Notes and
 * faults both pass through Line, so the kept list and the sink get the same text in the same
 * order. Faults are also kept in a list of their own, which lets the caller's loop stop on the
 * first one.
 */
#include "tour/TourLog.h"

#include "support/ui/ScreenDriver.h"

#include <QDir>

namespace Velkaro::Testing
{

TourLog::TourLog(ScreenDriver& screen, QString shotsFolder, Sink sink)
    : _screen(screen), _folder(std::move(shotsFolder)), _sink(std::move(sink))
{
    if (_folder.isEmpty())
        return;
    // The screenshots of an earlier tour would mix with this one's.
    QDir().mkpath(_folder);
    QDir folder(_folder);
    // Only .png files directly in the folder go; a backend log saved beside them stays. The names
    // are listed once before the loop, so removing files does not disturb it.
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
        folder.remove(name);
}

void TourLog::Line(const QString& text)
{
    _lines << text;
    if (_sink)
        _sink(text);
}

void TourLog::Fault(const QString& text)
{
    _faults << text;
    Line(QStringLiteral("FAULT: ") + text);
}

void TourLog::Note(const QString& state, const QString& detail)
{
    // Set before the check for repeats, so Current() follows the screen back to a state that was
    // logged long ago.
    _current = state;
    if (!_seen.insert(state).second)
        return;
    // The size is read after the insertion, so the first state is 01 and the tenth 10. The leading
    // zero keeps the file names in order up to 99.
    const QString number = QStringLiteral("%1").arg(int(_seen.size()), 2, 10, QLatin1Char('0'));
    QString line = number + u' ' + state;
    if (!detail.isEmpty())
        line += QStringLiteral(": ") + detail.simplified();
    if (!_folder.isEmpty())
    {
        const QString path = QDir(_folder).filePath(number + u'-' + state + QStringLiteral(".png"));
        _screen.Screenshot(path);
        _shots << path;
    }
    Line(line);
}

// The first match wins, so the order of the checks is the rule: a panel over the table names the
// state even while a hand or a trick is visible behind it.
ScreenState ReadScreenState(const ScreenView& view)
{
    const QString scene = view.Scene();
    // Despite its name this scene is the start screen; the table is GameTableScene.
    if (scene == u"GameScene")
        return {QStringLiteral("start"), {}};
    if (scene == u"Login")
        return {QStringLiteral("login"), {}};
    if (scene == u"AuthRegisterScene")
        return view.IsShown(u"PNL_FairPlayTermsAfterRegister")
                   ? ScreenState{QStringLiteral("terms"), view.TextOf(u"AuthRegisterScenelog")}
                   : ScreenState{QStringLiteral("register"), {}};
    if (scene == u"MainMenuScene")
    {
        if (view.IsShown(u"SearchingTablePanelfree"))
            return {QStringLiteral("searching"), {}};
        if (view.IsShown(u"Panelfreebt"))
            return {QStringLiteral("free-choice"),
                    view.TextOf(u"BTN_Free_Fast") + QStringLiteral(" / ") + view.TextOf(u"BTN_Free_Classic")};
        return {QStringLiteral("lobby"), {}};
    }
    // A scene without a case here goes by its own name, so it still gets its line and screenshot.
    if (scene != u"GameTableScene")
        return {scene, {}};

    if (view.IsShown(u"UI_GameOverPanel"))
        return {QStringLiteral("game-over"), view.TextOf(u"UI_GameOverWinnerNameText")};
    if (view.IsShown(u"UI_ReturnToTablePanel"))
        return {QStringLiteral("played-for"), view.TextOf(u"UI_ReturnToTableMessageText")};
    if (view.IsShown(u"UI_FreeTableWaitingPanel"))
        return {QStringLiteral("waiting"), view.TextOf(u"UI_FreeTableWaitingStatusText")};
    if (view.IsShown(u"UI_TablePreparingPanel"))
        return {QStringLiteral("preparing"), view.TextOf(u"UI_TablePreparingText")};
    for (QStringView panel : {u"Tarnib N", u"Tarnib N 61"})
        if (view.IsShown(panel))
        {
            const auto live = view.LiveButtonsUnder(panel);
            return live.empty()
                       ? ScreenState{QStringLiteral("bids-made"), {}}
                       : ScreenState{QStringLiteral("bidding"), QStringLiteral("%1 live bids").arg(live.size())};
        }
    if (view.IsShown(u"PNL_TarneebSuitSelect"))
        return {QStringLiteral("trump"), {}};
    for (QStringView panel : {u"banaltrix", u"banaltrix comblix"})
        if (view.IsShown(panel))
            return {QStringLiteral("contract"), QStringLiteral("%1 left").arg(view.LiveButtonsUnder(panel).size())};
    if (view.IsShown(u"witngtrix"))
        return {QStringLiteral("contract-wait"), view.TextOf(u"TXT_TrixWaitingPlayerName")};

    const auto hand = view.Hand();
    const bool turn = std::ranges::any_of(hand, [](const ShownHandCard& card) { return card.takesTaps; });
    // The kingdom's label holds its name shaped and in visual order: read back, it is the name.
    QString kingdom = view.TextOf(u"Text Name of the Kingdom");
    // The reversal must come before the normalization: a lam-alef ligature is one character here,
    // and normalizing splits it into two letters already in reading order, which a later reversal
    // would swap.
    std::reverse(kingdom.begin(), kingdom.end());
    kingdom = kingdom.normalized(QString::NormalizationForm_KC);
    // Checked before the plain turn, so that a turn on the laid-out board keeps its own state and
    // screenshot.
    if (view.IsShown(u"Panel_TrixPlaySlots"))
        return {turn ? QStringLiteral("trix-board-turn") : QStringLiteral("trix-board"),
                QStringLiteral("%1 cards laid").arg(view.CardsOnTrixBoard())};
    if (turn)
    {
        const auto dimmed = std::ranges::count_if(hand, [](const ShownHandCard& card) { return card.dimmed; });
        return {QStringLiteral("turn"),
                QStringLiteral("%1 cards, %2 dimmed, %3").arg(hand.size()).arg(dimmed).arg(kingdom)};
    }
    // Reached only when the hand takes no taps: with two cards down, the player's own turn reads
    // as "turn", someone else's as "trick".
    const int trick = view.CardsOnTrick();
    if (trick == 4)
        return {QStringLiteral("full-trick"), {}};
    if (trick > 0)
        return {QStringLiteral("trick"), QStringLiteral("%1 cards down").arg(trick)};
    if (view.IsShown(u"UI_LastTrickPanel"))
        return {QStringLiteral("last-trick"), {}};
    if (!hand.empty())
        return {QStringLiteral("dealt"), QStringLiteral("%1 cards").arg(hand.size())};
    return {QStringLiteral("table"), {}};
}

} // namespace Velkaro::Testing
