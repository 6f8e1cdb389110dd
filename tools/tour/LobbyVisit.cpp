/*
 * Takes the lobby through a fixed list of stops, written by the constructor as small closures:
 * what to do, how to tell that the screen has answered, and what to log. Step is meant to be
 * called repeatedly: it makes the current stop's move, looks for the answer on later calls, and
 * goes on once that answer has stayed long enough. Moves leave the old texts in _before and
 * _balanceBefore, which the checks after them compare with the screen. The stops depend on their
 * order, because each starts from the screen that the one before it left.
 */
#include "tour/LobbyVisit.h"

#include "support/ui/ScreenDriver.h"
#include "tour/TourLog.h"

namespace Velkaro::Testing
{

namespace
{

const QString Concan = QStringLiteral("كونكان");
const QString Credited = QStringLiteral("تم الشحن بنجاح");
// A swipe's length in design units, well past the carousels' and the slider's 80.
constexpr double SwipeUnits = 320;

// Serves the chests, where a tap may bring up either of two popups; negated, it says that both are
// gone.
bool Either(const ScreenView& view, QStringView first, QStringView second)
{
    return view.IsShown(first) || view.IsShown(second);
}

} // namespace

// The closures below capture this, so a copied or moved LobbyVisit would still act on the object
// that was built first.
LobbyVisit::LobbyVisit(Engine::Runtime& runtime, ScreenDriver& screen, TourLog& log, QString depositReference)
    : _runtime(runtime), _screen(screen), _log(log)
{
    // Shared by all the fee card stops, so their log lines read alike: the fee, then the prize.
    const auto fee = [](const ScreenView& view) {
        return view.TextOf(u"TXT_PaidTableCardFee") + QStringLiteral(" for ") + view.TextOf(u"TXT_PaidTableCardPrize");
    };
    // A card has slid in once its ghost has gone with a new fee on the card.
    const auto slid = [this](const ScreenView& view) {
        // The new fee alone is not enough: while the ghost is still shown the slide is under way,
        // and a screenshot would catch two cards.
        return view.IsShown(u"OMBRButtonsPanel") && !view.IsShown(u"IMG_PaidTableCardGhost") &&
               view.TextOf(u"TXT_PaidTableCardFee") != _before;
    };
    // The last stop's test that nothing opened on the way was left open over the lobby.
    const auto lobbyPlain = [](const ScreenView& view) {
        return !view.IsShown(u"OMBRButtonsPanel") && !view.IsShown(u"PNL_EliteTableOptions") &&
               !view.IsShown(u"RechargePanel") && !view.IsShown(u"WithdrawalPanel") &&
               !view.IsShown(u"UI_WalletResultPopup") && !view.IsShown(u"UI_TournamentConfirmPanel");
    };
    // Each entry gives state, move, answered and detail in that order, then settleSeconds and
    // again where the defaults do not fit. A stop with an empty state must have a detail, since
    // Step calls it for the log line and for the fault text without testing it.
    _stops = {
        // The elite tables: the options, the fee cards by an arrow and by a swipe, and back.
        {QStringLiteral("elite-options"), [this](const ScreenView&) { Tap(u"BTN_EliteTable"); },
         [](const ScreenView& view) { return view.IsShown(u"PNL_EliteTableOptions"); },
         [](const ScreenView& view) {
             return view.TextOf(u"TXT_Elite_Fast") + QStringLiteral(" / ") + view.TextOf(u"TXT_Elite_Classic");
         }},
        {QStringLiteral("fee-cards"), [this](const ScreenView&) { Tap(u"BTN_Elite_Fast"); },
         [](const ScreenView& view) {
             // Both conditions are needed, for the options panel may still be up when the cards
             // appear.
             return view.IsShown(u"OMBRButtonsPanel") && !view.IsShown(u"PNL_EliteTableOptions");
         },
         fee},
        {QStringLiteral("fee-card-next"),
         [this](const ScreenView& view) {
             // Read before the tap, and read anew if the move is repeated, so that slid compares
             // with the card that this very attempt started from.
             _before = view.TextOf(u"TXT_PaidTableCardFee");
             Tap(u"BTN_PaidTableNext");
         },
         slid, fee},
        {QStringLiteral("fee-card-swiped"),
         [this](const ScreenView& view) {
             _before = view.TextOf(u"TXT_PaidTableCardFee");
             // The negative x drags the card to the left; the carousels further down are dragged
             // to the right.
             _screen.Drag(u"PaidTableCard_Button", {-SwipeUnits, 0});
         },
         slid, fee},
        {QStringLiteral("elite-closed"),
         [this](const ScreenView&) { Tap(u"BTN_OmbrelPaidClose"); },
         [](const ScreenView& view) {
             // The paid panel being gone is only half the answer: both chest panels must be back
             // too, which shows that the lobby itself has returned.
             return !view.IsShown(u"OMBRButtonsPanel") && view.IsShown(u"PNL_WeeklyChest") &&
                    view.IsShown(u"PNL_EliteChest");
         },
         {}},

        // A deposit by USDT, credited at once, and the balance it changes.
        {QStringLiteral("deposit"),
         [this](const ScreenView& view) {
             // Kept until the deposit-closed stop, four stops later, which waits for the shown
             // balance to differ from it.
             _balanceBefore = view.TextOf(u"coinstext");
             Tap(u"BTN_Recharge");
         },
         [](const ScreenView& view) { return view.IsShown(u"RechargePanel") && view.IsShown(u"RechargeHowTo"); },
         {}},
        {QStringLiteral("deposit-usdt"), [this](const ScreenView&) { Tap(u"UsdtRechargeButton"); },
         [](const ScreenView& view) {
             // The panel can be up before its number is filled in, so the stop waits for the text
             // as well.
             return view.IsShown(u"usdtCashPaymentPanel") && !view.TextOf(u"usdtCashNumberText").isEmpty();
         },
         [](const ScreenView& view) { return view.TextOf(u"usdtCashNumberText") + u' ' + view.TextOf(u"charg"); }},
        {QStringLiteral("deposit-typed"),
         [this, depositReference](const ScreenView&) {
             // Both fields are filled in one move, and the submit button showing is the answer.
             // SettleSeconds is the default, spelled out here only to reach the flag after it,
             // which keeps the typing from being repeated.
             TypeInto(u"usdtCashTransactionNumberInput", depositReference);
             TypeInto(u"usdtCashAmountInput", QStringLiteral("5"));
         },
         [](const ScreenView& view) { return view.IsShown(u"usdtCashSubmitButton"); },
         [depositReference](const ScreenView&) { return depositReference + QStringLiteral(", 5 $"); }, SettleSeconds,
         false},
        {QStringLiteral("deposit-credited"), [this](const ScreenView&) { Tap(u"usdtCashSubmitButton"); },
         [](const ScreenView& view) { return view.IsShown(u"UI_WalletResultPopup"); },
         [this](const ScreenView& view) {
             // Step runs the detail of a named stop once, after its answer has settled, so the
             // check of the message belongs here and reports at most one fault. With a settle time
             // of 0 this happens in the same Step that first sees the popup, before it can close
             // itself.
             QString message = view.TextUnder(u"UI_WalletResultPopup", u"Message");
             if (message != Credited)
                 _log.Fault(QStringLiteral("the deposit was not credited: ") + message);
             return message;
         },
         0, false},
        // The popup closes the panel with it; it may have closed itself in its few seconds already.
        {QStringLiteral("deposit-closed"),
         [this](const ScreenView& view) {
             // Without the test, a popup that has already gone would put a needless "not on the
             // screen" line in the log.
             if (view.IsShown(u"UI_WalletResultPopup"))
                 Tap(u"BTN_WalletResultClose");
         },
         [this](const ScreenView& view) {
             // The balance is part of the answer, so a deposit that closes its panels but leaves
             // the shown coins unchanged runs into the time limit.
             return !view.IsShown(u"UI_WalletResultPopup") && !view.IsShown(u"RechargePanel") &&
                    view.TextOf(u"coinstext") != _balanceBefore;
         },
         [this](const ScreenView& view) {
             return QStringLiteral("the balance went from %1 to %2").arg(_balanceBefore, view.TextOf(u"coinstext"));
         }},

        // The withdrawal panel, opened and closed.
        {QStringLiteral("withdrawal"), [this](const ScreenView&) { Tap(u"BTN_Wallet"); },
         [](const ScreenView& view) {
             // As with the deposit, an open panel whose amount is still empty does not count as an
             // answer.
             return view.IsShown(u"WithdrawalPanel") && !view.TextOf(u"coinsmy (1)").isEmpty();
         },
         [](const ScreenView& view) { return view.TextOf(u"coinsmy") + u' ' + view.TextOf(u"coinsmy (1)"); }},
        {{},
         [this](const ScreenView&) { Tap(u"ClosePanelButtonWithdrawal"); },
         [](const ScreenView& view) { return !view.IsShown(u"WithdrawalPanel"); },
         [](const ScreenView&) { return QStringLiteral("the withdrawal panel is closed"); }},

        // The chests: before they are ready a tap explains them; a tap on the explanation puts it away.
        {QStringLiteral("weekly-chest"), [this](const ScreenView&) { Tap(u"BTN_WeeklyChest"); },
         [](const ScreenView& view) { return Either(view, u"PanelPNL_WeeklyChestInfo", u"PNL_ChestRewardPopup"); },
         [](const ScreenView& view) {
             // The popup that came up decides which text is noted; the reward is looked for first.
             return view.IsShown(u"PNL_ChestRewardPopup") ? view.TextOf(u"TXT_ChestRewardAmount")
                                                          : view.TextOf(u"TXT_WeeklyChestInfo");
         }},
        {{},
         [this](const ScreenView& view) {
             // Only the explanation is tapped. A reward popup gets no tap from this stop, which
             // simply waits until neither of the two is shown.
             if (view.IsShown(u"PanelPNL_WeeklyChestInfo"))
                 Tap(u"PanelPNL_WeeklyChestInfo");
         },
         [](const ScreenView& view) { return !Either(view, u"PanelPNL_WeeklyChestInfo", u"PNL_ChestRewardPopup"); },
         [](const ScreenView&) { return QStringLiteral("the weekly chest's popup is closed"); }},
        {QStringLiteral("elite-chest"), [this](const ScreenView&) { Tap(u"BTN_EliteChest"); },
         [](const ScreenView& view) {
             // The same pair of outcomes as for the weekly chest, under this chest's own object
             // names.
             return Either(view, u"PanelPNL_EliteChestStarTrack", u"PNL_ChestPNL_EliteChest");
         },
         [](const ScreenView& view) {
             return view.IsShown(u"PNL_ChestPNL_EliteChest") ? view.TextOf(u"TXT_ChestPNL_EliteChest")
                                                             : view.TextOf(u"PNL_EliteChestStarTracktext");
         }},
        {{},
         [this](const ScreenView& view) {
             // As above, only the explanation is tapped away, and the other popup is waited out.
             if (view.IsShown(u"PanelPNL_EliteChestStarTrack"))
                 Tap(u"PanelPNL_EliteChestStarTrack");
         },
         [](const ScreenView& view) {
             return !Either(view, u"PanelPNL_EliteChestStarTrack", u"PNL_ChestPNL_EliteChest");
         },
         [](const ScreenView&) { return QStringLiteral("the elite chest's popup is closed"); }},

        // The tournaments: a swipe brings them to the centre, whose button asks; the question is
        // dismissed, for a registration would wait for fifteen more players.
        {QStringLiteral("features-swiped"),
         [this](const ScreenView&) {
             // The positive x drags to the right, by the same 320 units as the fee card's swipe.
             _screen.Drag(u"PNL_LobbyFeatureCarousel", {SwipeUnits, 0});
         },
         [](const ScreenView& view) {
             // LiveButtonsUnder counts the named object itself as well as what lies below it, so
             // this holds once the tournaments take taps. The closed elite options show that the
             // drag did not open them on its way.
             return !view.LiveButtonsUnder(u"BTN_Tournaments").empty() && !view.IsShown(u"PNL_EliteTableOptions");
         },
         {}},
        {QStringLiteral("tournament-question"), [this](const ScreenView&) { Tap(u"BTN_Tournaments"); },
         [this](const ScreenView& view) {
             // The question names its tournament once the state has come.
             return view.IsShown(u"UI_TournamentConfirmPanel") && Now() - _movedAt > 2 * SettleSeconds;
         },
         [](const ScreenView& view) {
             // Status and Fee are such general names that they are read under this panel only. The
             // answer above needs more than 1.6 s since the last tap and must then stay for 0.8 s,
             // so these texts are read at least 2.4 s after it.
             return view.TextUnder(u"UI_TournamentConfirmPanel", u"Status") + QStringLiteral(" / ") +
                    view.TextUnder(u"UI_TournamentConfirmPanel", u"Fee");
         }},
        {{},
         [this](const ScreenView&) { Tap(u"Dismiss"); },
         [](const ScreenView& view) { return !view.IsShown(u"UI_TournamentConfirmPanel"); },
         [](const ScreenView&) { return QStringLiteral("the tournament's question is dismissed"); }},

        // The families: a swipe turns them, and a tap on Concan brings it in with its notice.
        {QStringLiteral("families-swiped"),
         [this](const ScreenView& view) {
             // The name in the centre before the swipe. The check also refuses an empty name,
             // which would differ from this one without any family having arrived.
             _before = CentreFamily(view);
             _screen.Drag(u"PNL_GameFamilies", {SwipeUnits, 0});
         },
         [this](const ScreenView& view) { return CentreFamily(view) != _before && !CentreFamily(view).isEmpty(); },
         CentreFamily},
        {QStringLiteral("concan-soon"),
         [this](const ScreenView& view) {
             // The side that shows Concan depends on how the swipe left the carousel, so it is
             // looked up at the time of the move. When neither side shows it nothing is tapped,
             // and the move comes round again after RetrySeconds.
             if (const QStringView side = SideShowing(view, Concan); !side.isEmpty())
                 Tap(side);
         },
         [](const ScreenView& view) { return view.IsShown(u"SOON") && CentreFamily(view) == Concan; }, CentreFamily, 0},
        {{},
         {},
         [lobbyPlain](const ScreenView& view) { return !view.IsShown(u"SOON") && lobbyPlain(view); },
         [](const ScreenView&) { return QStringLiteral("the lobby's panels are all visited"); }},
    };
}

// All the waits of the visit are differences of this one clock, in seconds.
double LobbyVisit::Now() const
{
    return _runtime.GetClock().RealTime();
}

// The side pictures use the same text name, so it has to be read under the centre picture.
QString LobbyVisit::CentreFamily(const ScreenView& view)
{
    return view.TextUnder(u"IMG_GameMode_Center", u"TXT_GameMode");
}

// Gives an empty view when neither side shows the family; callers must test for that before
// tapping.
QStringView LobbyVisit::SideShowing(const ScreenView& view, const QString& family)
{
    // The names are string literals, which live as long as the program, so the returned view stays
    // valid after the call.
    for (QStringView side : {u"IMG_GameMode_Left", u"IMG_GameMode_Right"})
        if (view.TextUnder(side, u"TXT_GameMode") == family)
            return side;
    return {};
}

// A missing target is only logged here. It becomes a fault through Step, when the answer that the
// tap should have brought does not come in time.
void LobbyVisit::Tap(QStringView name)
{
    if (!_screen.Tap(name))
        _log.Line(QStringLiteral("%1 is not on the screen").arg(name));
}

void LobbyVisit::TypeInto(QStringView field, const QString& text)
{
    // Type is not told which field it is for, so the tap that selects the field has to come first.
    Tap(field);
    _screen.Type(text);
}

// For each stop _moved tells whether its move has been made, and _answeredAt since when its answer
// has been showing, with -1 for not yet. A call either makes the move, waits, or records the stop
// and advances.
void LobbyVisit::Step(const ScreenView& view)
{
    // Must stay ahead of every use of _stops[_next], which would read past the end once the visit
    // is done.
    if (IsDone())
        return;
    // No move of the visit may start a paid table.
    if (view.IsShown(u"PNL_PaidTableWaiting") || view.IsShown(u"f"))
    {
        _log.Fault(QStringLiteral("the lobby visit started a paid table"));
        return;
    }
    // A notice of the backend's may come down over the lobby at any time: it is closed, as a person
    // would, before the next move, and a move that it may have swallowed is made again.
    if (view.IsShown(u"UI_InAppNotificationPanel"))
    {
        // The text is logged before the tap, since TextOf gives nothing once the notice is hidden.
        _log.Line(QStringLiteral("an in-app notice is closed: ") + view.TextOf(u"UI_InAppNotificationBodyText"));
        Tap(u"BTN_InAppNotificationClose");
        // Only _moved is cleared: _firstMovedAt stays, so notices do not extend the time the stop
        // has. A stop with again false keeps its move and goes on waiting for the answer.
        if (_stops[_next].again)
            _moved = false;
        return;
    }
    const Stop& stop = _stops[_next];
    // Reads the flag and sets it in one go. The call that makes the move returns without looking
    // for the answer, which leaves the screen until the next call to react.
    if (!std::exchange(_moved, true))
    {
        // Set by the first attempt only, so the limit spans all repeats: with no answer, the moves
        // come at about 0, 40 and 80 s and the fault after 120 s.
        if (_firstMovedAt < 0)
            _firstMovedAt = Now();
        // Renewed by every attempt, for both the retry delay and the wait for the tournament's
        // question count from the latest one.
        _movedAt = Now();
        _answeredAt = -1;
        // The last stop has no move and only waits; calling an empty std::function would throw.
        if (stop.move)
            stop.move(view);
        return;
    }
    if (!stop.answered(view))
    {
        // An answer that vanishes before it has settled starts its settle time from nothing when
        // it returns.
        _answeredAt = -1;
        // A tap that landed while the screen was still moving is made again, as a person would.
        if (stop.again && Now() - _movedAt > RetrySeconds)
            _moved = false;
        // Measured from the first attempt, not the latest. A stop without a state is named in the
        // fault by its detail, the sentence it would have logged on success.
        if (Now() - _firstMovedAt > AnswerSeconds)
            _log.Fault(QStringLiteral("the lobby did not answer within %1 s: %2")
                           .arg(AnswerSeconds)
                           .arg(stop.state.isEmpty() ? stop.detail(view) : stop.state));
        return;
    }
    if (_answeredAt < 0)
        _answeredAt = Now();
    // With settleSeconds at 0 this never holds back, so the stop is recorded in the call that
    // first saw the answer.
    if (Now() - _answeredAt < stop.settleSeconds)
        return;
    // Some stops have no detail and are noted with an empty one.
    const QString detail = stop.detail ? stop.detail(view) : QString();
    if (stop.state.isEmpty())
        _log.Line(detail);
    else
        _log.Note(stop.state, detail);
    // The next stop starts as not moved and with its full time. _answeredAt needs no reset here,
    // because the next move clears it.
    ++_next;
    _moved = false;
    _firstMovedAt = -1;
}

} // namespace Velkaro::Testing
