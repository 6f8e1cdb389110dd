import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The card table: the felt, the contract or trump and the way out along the top, four seats round
// the play area, and the player's hand of up to 13 cards along the bottom, 72 apart. Over it, hidden
// until needed: the waiting room, the panel of automatic play, the question before leaving and the
// reconnecting overlay.
CanvasNode {
    name: "Canvas"

    Node {
        name: "PanelBackground"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { source: Theme.tableFelt }

        Node {
            name: "UI_TableBackground"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(0, 0)
            PictureItem { source: Theme.tableFelt }

            TablePlayArea {}
            TableTrixBoard {}

            // What is being played, and the way out.
            Panel {
                name: "PNL_TableHud"
                pattern: false
                padding: 14
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -14)
                sizeDelta: Qt.point(1052, 200)

                // The leave button; it asks first, in UI_LeaveTableConfirmDialog.
                GoldButton {
                    name: "UI_LeaveTableConfirmPanel"
                    text: "مغادرة"
                    quiet: true
                    pixelSize: 38
                    anchorMin: Qt.point(1, 0.5)
                    anchorMax: Qt.point(1, 0.5)
                    pivot: Qt.point(1, 0.5)
                    sizeDelta: Qt.point(220, 130)
                }
                // The contract of a Trix deal or the trump of a Tarneeb deal, in Arabic; the contract
                // view shows it once there is something to name.
                Node {
                    name: "Name of the Kingdom"
                    active: false
                    anchorMin: Qt.point(0, 0.5)
                    anchorMax: Qt.point(0, 0.5)
                    pivot: Qt.point(0, 0.5)
                    sizeDelta: Qt.point(420, 128)
                    PictureItem { color: Theme.walnutDeep; radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.8); outlineWidth: 2 }
                    Label {
                        name: "Text Name of the Kingdom"
                        text: ""
                        pixelSize: Theme.bodyText
                        bold: true
                        color: Theme.goldLight
                        horizontalAlignment: Text.AlignHCenter
                        anchorMin: Qt.point(0, 0)
                        anchorMax: Qt.point(1, 1)
                        sizeDelta: Qt.point(-20, 0)
                    }
                }
            }

            Seat {
                side: "Top"
                playerName: "شريكك"
                status: "Player"
                avatar: Theme.avatar("camel")
                score: "0"
                cardCount: "13"
                anchoredPosition: Qt.point(0, 640)
            }
            Seat {
                side: "Left"
                playerName: "الخصم الأول"
                status: "Bot"
                avatar: Theme.avatar("lion")
                score: "0"
                cardCount: "13"
                anchoredPosition: Qt.point(-380, 120)
            }
            Seat {
                side: "Right"
                playerName: "الخصم الثاني"
                status: "Bot"
                avatar: Theme.avatar("horse")
                score: "0"
                cardCount: "13"
                anchoredPosition: Qt.point(380, 120)
            }
            Seat {
                side: "Bottom"
                playerName: "أنت"
                status: "You"
                avatar: Theme.avatar("falcon")
                score: "0"
                anchoredPosition: Qt.point(370, -440)
            }
            TableOpponentBackCards {}
            TableWinnerPotBadges {}

            TableHandArea {}
            TableBidPanels {}
            TableTrumpPanel {}
            TableTrixContractPanels {}
            TableResults {}
            TableWalletBalance {}
        }
    }


    TableGameOver {}

    // The waiting room and the preparing panel of a paid table.
    TableWaitingPanels {}

    TableTournamentPanels {}

    // While the referee plays the local seat: the way back to manual play.
    Panel {
        name: "UI_ReturnToTablePanel"
        active: false
        pattern: false
        padding: 24
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        pivot: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 270)
        sizeDelta: Qt.point(1000, 470)

        Label {
            name: "UI_ReturnToTableMessageText"
            text: "اللعب التلقائي يلعب عنك الآن. عُد إلى الطاولة لتلعب بنفسك."
            pixelSize: Theme.bodyText
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(0, 150)
        }
        GoldButton {
            name: "UI_ReturnToTableButton"
            text: "العودة إلى الطاولة"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(0.5, 0)
            sizeDelta: Qt.point(620, Theme.buttonHeight)
        }
    }

    // The question before leaving: the whole table dims and takes no taps meanwhile.
    Dialog {
        name: "UI_LeaveTableConfirmDialog"
        active: false
        title: "مغادرة الطاولة"
        message: "هل تريد مغادرة الطاولة؟ سيلعب مكانك لاعب آلي حتى نهاية اللعبة."
        panelHeight: 700

        GoldButton {
            name: "UI_LeaveTableYesButton"
            text: "نعم، غادر"
            anchorMin: Qt.point(1, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(1, 0)
            anchoredPosition: Qt.point(-10, 20)
            sizeDelta: Qt.point(380, Theme.buttonHeight)
        }
        GoldButton {
            name: "UI_LeaveTableNoButton"
            text: "لا، ابقَ"
            quiet: true
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(0, 0)
            pivot: Qt.point(0, 0)
            anchoredPosition: Qt.point(10, 20)
            sizeDelta: Qt.point(380, Theme.buttonHeight)
        }
    }

    // While the connection is restored: the table dims and the spinner turns.
    GroupNode {
        name: "UI_TableReconnectingPanel"
        active: false
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        raycastTarget: true
        PictureItem { color: Theme.dim }
        Label {
            name: "TXT_TableReconnecting"
            text: "جاري إعادتك إلى الطاولة…"
            pixelSize: 44
            bold: true
            color: Theme.ivory
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 110)
            sizeDelta: Qt.point(900, 120)
        }
        Node {
            name: "Shuffle"
            anchoredPosition: Qt.point(0, -40)
            sizeDelta: Qt.point(130, 130)
            PictureItem { source: Theme.spinner; color: Theme.goldLight; preserveAspect: true }
        }
    }

    // In-app notices, over everything, below the bar of the game and the way out.
    InAppNotificationPanel { fromTop: 232 }
}
