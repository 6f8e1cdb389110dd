import QtQuick
import Quenzal.UI

// One player at the table: the portrait in a round gold frame, a turn ring around it that runs down
// while the seat has the move, the score or bid at its upper corner, the cards held at the other, a
// status tag and the name plate below. Its parts carry the names the seats view looks for, by side;
// the view writes their texts, and a seat whose status reads "Empty" fades back.
Node {
    id: seat
    property string side: "Bottom"
    property string playerName: ""
    property string score: ""
    property string cardCount: ""
    property string status: ""
    property string avatar: Theme.avatar("falcon")
    property bool turn: false
    property real turnLeft: 1
    readonly property real ring: 256
    name: "UI_PlayerPanel_" + side
    sizeDelta: Qt.point(300, 392)
    opacity: status.text === "Empty" ? 0.5 : 1

    Node {
        name: "UI_TurnTimerGlow_" + seat.side
        active: seat.turn
        anchorMin: Qt.point(0.5, 1)
        anchorMax: Qt.point(0.5, 1)
        pivot: Qt.point(0.5, 1)
        sizeDelta: Qt.point(seat.ring, seat.ring)
        PictureItem { color: Theme.withAlpha(Theme.turn, 0.3); radius: seat.ring / 2 }
        Node {
            name: "UI_TurnTimerFill_" + seat.side
            sizeDelta: Qt.point(seat.ring - 8, seat.ring - 8)
            PictureItem {
                color: Theme.turn
                radius: (seat.ring - 8) / 2
                fillMethod: PictureItem.FillRadial
                fillAmount: seat.turnLeft
            }
        }
    }

    Node {
        name: "UI_PlayerAvatarFrame_" + seat.side
        anchorMin: Qt.point(0.5, 1)
        anchorMax: Qt.point(0.5, 1)
        pivot: Qt.point(0.5, 0.5)
        anchoredPosition: Qt.point(0, -seat.ring / 2)
        sizeDelta: Qt.point(208, 208)
        PictureItem {
            color: Theme.goldPale
            gradientTo: Theme.goldDark
            radius: 104
            outlineColor: Theme.goldEdge
            outlineWidth: 4
        }
        Node {
            sizeDelta: Qt.point(184, 184)
            PictureItem { color: Theme.felt; gradientTo: Theme.feltDark; radius: 92 }
            Node {
                name: "UI_PlayerAvatar_" + seat.side
                sizeDelta: Qt.point(172, 172)
                PictureItem { source: seat.avatar; radius: 86; preserveAspect: true }
            }
        }
    }

    Badge {
        name: "UI_PlayerScoreText_" + seat.side
        tone: "dark"
        text: seat.score
        active: seat.score !== ""
        anchorMin: Qt.point(1, 1)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(1, 1)
    }
    Badge {
        name: "UI_CardCountText_" + seat.side
        tone: "gold"
        text: seat.cardCount
        active: seat.cardCount !== ""
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(0, 1)
        pivot: Qt.point(0, 1)
    }

    Node {
        name: "UI_SeatStatus_" + seat.side
        active: seat.status !== ""
        anchorMin: Qt.point(0.5, 1)
        anchorMax: Qt.point(0.5, 1)
        pivot: Qt.point(0.5, 0.5)
        anchoredPosition: Qt.point(0, -seat.ring + 10)
        sizeDelta: Qt.point(Math.max(120, status.implicitWidth + 36), 54)
        PictureItem { color: Theme.walnutDeep; radius: 27; outlineColor: Theme.gold; outlineWidth: 2 }
        Text {
            id: status
            text: seat.status
            textFormat: Text.PlainText
            color: Theme.goldLight
            font.family: Theme.latinFont
            font.pixelSize: Theme.smallestText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // The plate holds a long name on two lines.
    Node {
        name: "UI_PlayerName_" + seat.side
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 0)
        pivot: Qt.point(0.5, 0)
        sizeDelta: Qt.point(0, seat.height - seat.ring - 24)
        PictureItem {
            color: Theme.walnut
            gradientTo: Theme.walnutDeep
            radius: 26
            outlineColor: Theme.gold
            outlineWidth: 3
        }
        Text {
            text: seat.playerName
            textFormat: Text.PlainText
            color: Theme.textLight
            font.family: Theme.arabicFont
            font.pixelSize: Theme.smallestText
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            lineHeight: 0.85
            leftPadding: 14
            rightPadding: 14
        }
    }
}
