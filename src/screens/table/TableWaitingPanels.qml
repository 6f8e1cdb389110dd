import QtQuick
import Quenzal.UI
import Quenzal.Controls

// Over the table until the first deal: the waiting room (the game, its fee and prize, the countdown to
// the bot fill, the four seats and the way out) and the preparing panel of a paid table that already
// plays. Both dim and block the table behind them; both start hidden.
Node {
    name: "TableWaitingPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    // One seat of the waiting room: its portrait and the name below it.
    component WaitingFrame: Node {
        id: frame
        property int seatNumber: 1
        sizeDelta: Qt.point(430, 400)
        PictureItem { color: Theme.walnutDeep; radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.7); outlineWidth: 3 }
        Node {
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -24)
            sizeDelta: Qt.point(220, 220)
            PictureItem { color: Theme.goldPale; gradientTo: Theme.goldDark; radius: 110; outlineColor: Theme.goldEdge; outlineWidth: 4 }
            Node {
                sizeDelta: Qt.point(196, 196)
                PictureItem { color: Theme.felt; gradientTo: Theme.feltDark; radius: 98 }
                Node {
                    name: "PlayerAvatar_" + frame.seatNumber
                    sizeDelta: Qt.point(176, 176)
                    PictureItem { source: Theme.emblem; color: Theme.goldDark; preserveAspect: true; radius: 88 }
                }
            }
        }
        Label {
            name: "UI_FreeTableWaitingPlayerName_" + frame.seatNumber
            text: "..."
            pixelSize: 36
            bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 14)
            sizeDelta: Qt.point(-30, 128)
        }
    }

    // While the table waits for its players.
    GroupNode {
        name: "UI_FreeTableWaitingPanel"
        active: false
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        raycastTarget: true
        PictureItem { color: Theme.dim }

        Panel {
            title: "بانتظار اللاعبين"
            sizeDelta: Qt.point(1000, 1760)

            Label {
                name: "GameTypeInformation"
                pixelSize: Theme.bodyText
                bold: true
                color: Theme.goldLight
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -6)
                sizeDelta: Qt.point(-40, 70)
            }
            Label {
                name: "AdmissionFee"
                pixelSize: Theme.secondaryText
                color: Theme.textMuted
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(0.5, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -86)
                sizeDelta: Qt.point(-20, 60)
            }
            Label {
                name: "PrizeInformation"
                pixelSize: Theme.secondaryText
                color: Theme.textMuted
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -86)
                sizeDelta: Qt.point(-20, 60)
            }
            Label {
                name: "UI_FreeTableWaitingTimerText"
                text: "--:--"
                pixelSize: 96
                bold: true
                family: Theme.latinFont
                color: Theme.goldPale
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -160)
                sizeDelta: Qt.point(-40, 130)
            }
            Label {
                name: "UI_FreeTableWaitingStatusText"
                pixelSize: Theme.secondaryText
                color: Theme.textMuted
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -292)
                sizeDelta: Qt.point(-40, 50)
            }

            // Seat index 0 to 3, read from the right as the captions are.
            Node {
                name: "PNL_WaitingFrames"
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -350)
                sizeDelta: Qt.point(900, 830)
                WaitingFrame {
                    name: "Main Player Frame"
                    seatNumber: 1
                    anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1)
                }
                WaitingFrame {
                    name: "Player Frame 2"
                    seatNumber: 2
                    anchorMin: Qt.point(0, 1); anchorMax: Qt.point(0, 1); pivot: Qt.point(0, 1)
                }
                WaitingFrame {
                    name: "Player Frame 3"
                    seatNumber: 3
                    anchorMin: Qt.point(1, 0); anchorMax: Qt.point(1, 0); pivot: Qt.point(1, 0)
                }
                WaitingFrame {
                    name: "Player Frame 4"
                    seatNumber: 4
                    anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0, 0); pivot: Qt.point(0, 0)
                }
            }

            Spinner {
                anchorMin: Qt.point(0.5, 0)
                anchorMax: Qt.point(0.5, 0)
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 190)
                sizeDelta: Qt.point(100, 100)
            }
            GoldButton {
                name: "UI_FreeTableWaitingCancelButton"
                text: "إلغاء الانتظار"
                quiet: true
                anchorMin: Qt.point(0.5, 0)
                anchorMax: Qt.point(0.5, 0)
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 20)
                sizeDelta: Qt.point(620, Theme.buttonHeight)
            }
        }
    }

    // A paid table that already plays, until the local seat holds its cards.
    GroupNode {
        name: "UI_TablePreparingPanel"
        active: false
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        raycastTarget: true
        PictureItem { color: Theme.dim }

        Panel {
            sizeDelta: Qt.point(880, 560)
            Node {
                name: "ShuffleArrowSpinner"
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -110)
                sizeDelta: Qt.point(140, 140)
                PictureItem { source: Theme.spinner; color: Theme.goldLight; preserveAspect: true }
            }
            Label {
                name: "UI_TablePreparingText"
                text: "يرجى الانتظار\nجاري خلط الأوراق..."
                pixelSize: 44
                bold: true
                color: Theme.ivory
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0)
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 30)
                sizeDelta: Qt.point(-40, 230)
            }
        }
    }
}
