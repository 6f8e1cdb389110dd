import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The tournament lobby: its sixteen players, its state and its way in and out. The panel dims and
// blocks the lobby; it opens from the tournament's confirmation and starts hidden. The portraits are
// direct children of the panel, each over its gold ring, with the player's name below.
Node {
    name: "LobbyTournamentPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    GroupNode {
        id: lobby
        name: "UI_TournamentLobbyPanel"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)

        // The sixteen seats, four to a row, the first at the right.
        readonly property real cellWidth: 240
        readonly property real cellHeight: 270
        function cellX(index) { return 1.5 * cellWidth - (index % 4) * cellWidth }
        function cellY(index) { return 580 - Math.floor(index / 4) * cellHeight }
        function number(index) { return (index < 9 ? "0" : "") + (index + 1) }

        PictureItem { color: Theme.dim }

        Panel {
            name: "Board"
            sizeDelta: Qt.point(1040, 2010)
        }

        Label {
            name: "TXT_TournamentName"
            text: "بطولة Quenzal"
            pixelSize: Theme.headingText + 4
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 925)
            sizeDelta: Qt.point(940, 100)
        }
        // The fee and the prize, side by side on walnut plates.
        Node {
            anchoredPosition: Qt.point(235, 832)
            sizeDelta: Qt.point(450, 80)
            PictureItem { color: Theme.walnutDeep; radius: 24; outlineColor: Theme.withAlpha(Theme.gold, 0.7); outlineWidth: 2 }
            Label {
                name: "TXT_TournamentEntryFee"
                text: "رسوم الدخول: ..."
                pixelSize: Theme.secondaryText + 4
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(-20, 0)
            }
        }
        Node {
            anchoredPosition: Qt.point(-235, 832)
            sizeDelta: Qt.point(450, 80)
            PictureItem { color: Theme.walnutDeep; radius: 24; outlineColor: Theme.withAlpha(Theme.gold, 0.7); outlineWidth: 2 }
            Label {
                name: "TXT_TournamentPrize"
                text: "الجائزة: ..."
                pixelSize: Theme.secondaryText + 4
                bold: true
                color: Theme.goldPale
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(-20, 0)
            }
        }
        Label {
            name: "UI_TournamentPlayersCountText"
            text: "0 / 16"
            family: Theme.latinFont
            pixelSize: 48
            bold: true
            color: Theme.ivory
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 745)
            sizeDelta: Qt.point(400, 74)
        }

        Repeater {
            model: 16
            Node {
                required property int index
                anchoredPosition: Qt.point(lobby.cellX(index), lobby.cellY(index) + 40)
                sizeDelta: Qt.point(136, 136)
                PictureItem { color: Theme.goldPale; gradientTo: Theme.goldDark; radius: 68; outlineColor: Theme.goldEdge; outlineWidth: 3 }
                Node {
                    sizeDelta: Qt.point(120, 120)
                    PictureItem { color: Theme.felt; gradientTo: Theme.feltDark; radius: 60 }
                    Node {
                        sizeDelta: Qt.point(78, 78)
                        PictureItem { source: Theme.emblem; color: Theme.withAlpha(Theme.goldDark, 0.8); preserveAspect: true }
                    }
                }
            }
        }
        Repeater {
            model: 16
            Node {
                required property int index
                name: "UI_TournamentAvatar_" + lobby.number(index)
                anchoredPosition: Qt.point(lobby.cellX(index), lobby.cellY(index) + 40)
                sizeDelta: Qt.point(114, 114)
                PictureItem { radius: 57; preserveAspect: true }
            }
        }
        Repeater {
            model: 16
            Label {
                required property int index
                name: "UI_TournamentPlayer_" + lobby.number(index)
                text: "بانتظار لاعب"
                pixelSize: Theme.smallestText
                color: Theme.textLight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
                anchoredPosition: Qt.point(lobby.cellX(index), lobby.cellY(index) - 78)
                sizeDelta: Qt.point(lobby.cellWidth - 12, 96)
            }
        }

        // The player's own standing, and the tournament's rules in turn.
        Node {
            anchoredPosition: Qt.point(0, -440)
            sizeDelta: Qt.point(960, 124)
            PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.9); radius: 26; outlineColor: Theme.withAlpha(Theme.gold, 0.6); outlineWidth: 2 }
            Label {
                name: "UI_TournamentStatusText"
                text: "جاري تحميل حالة البطولة..."
                pixelSize: Theme.bodyText
                bold: true
                color: Theme.goldLight
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(-30, -10)
            }
        }
        Label {
            name: "UI_TournamentInstructionsText"
            text: ""
            pixelSize: Theme.secondaryText
            color: Theme.textMuted
            anchoredPosition: Qt.point(0, -578)
            sizeDelta: Qt.point(940, 120)
        }

        GoldButton {
            name: "BTN_TournamentJoin"
            text: "تسجيل في البطولة"
            active: false
            anchoredPosition: Qt.point(235, -728)
            sizeDelta: Qt.point(450, Theme.buttonHeight)
        }
        GoldButton {
            name: "BTN_TournamentLeave"
            text: "إلغاء التسجيل"
            quiet: true
            active: false
            anchoredPosition: Qt.point(-235, -728)
            sizeDelta: Qt.point(450, Theme.buttonHeight)
        }
        GoldButton {
            name: "BTN_TournamentClose"
            text: "إغلاق"
            quiet: true
            anchoredPosition: Qt.point(0, -890)
            sizeDelta: Qt.point(420, 124)
        }
    }
}
