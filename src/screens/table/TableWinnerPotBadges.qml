import QtQuick
import Quenzal.UI
import Quenzal.Controls

// Beside each seat, the badge of the game's lone leader with the prize at stake; all hidden while no
// seat leads alone. Where nothing is at stake (a free table) the badge is the leader's star alone.
Node {
    name: "TableWinnerPotBadges"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    component PotBadge: Node {
        id: pot
        property string side: "Bottom"
        name: "UI_WinnerPotBadge_" + side
        readonly property bool atStake: amount.text !== ""
        active: false
        sizeDelta: atStake ? Qt.point(Math.max(200, amount.implicitWidth + 130), 80) : Qt.point(80, 80)
        PictureItem {
            color: Theme.walnutDark
            gradientTo: Theme.walnutDeep
            radius: 40
            outlineColor: Theme.goldLight
            outlineWidth: 3
        }
        Node {
            anchorMin: Qt.point(0, 0.5)
            anchorMax: Qt.point(0, 0.5)
            pivot: Qt.point(0, 0.5)
            anchoredPosition: Qt.point(9, 0)
            sizeDelta: Qt.point(62, 62)
            PictureItem { source: pot.atStake ? Theme.coin : Theme.emblem; preserveAspect: true }
        }
        Node {
            name: "UI_WinnerPotText_" + pot.side
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-96, 0)
            anchoredPosition: Qt.point(38, 0)
            Text {
                id: amount
                textFormat: Text.PlainText
                color: Theme.goldPale
                font.family: Theme.latinFont
                font.pixelSize: 36
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    PotBadge { side: "Top"; anchoredPosition: Qt.point(-290, 700) }
    PotBadge { side: "Left"; anchoredPosition: Qt.point(-380, -130) }
    PotBadge { side: "Right"; anchoredPosition: Qt.point(380, -130) }
    PotBadge { side: "Bottom"; anchoredPosition: Qt.point(370, -690) }
}
