import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The player's coins at the table: dollars above, Syrian pounds below. In the bar along the top, between
// the name of the contract and the way out, where no panel of the game's choices ever reaches.
Node {
    name: "coins"
    anchorMin: Qt.point(0.5, 1)
    anchorMax: Qt.point(0.5, 1)
    pivot: Qt.point(0.5, 1)
    anchoredPosition: Qt.point(100, -50)
    sizeDelta: Qt.point(300, 128)
    PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.85); radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.7); outlineWidth: 2 }

    Node {
        anchorMin: Qt.point(0, 0.5)
        anchorMax: Qt.point(0, 0.5)
        pivot: Qt.point(0, 0.5)
        anchoredPosition: Qt.point(14, 0)
        sizeDelta: Qt.point(76, 76)
        PictureItem { source: Theme.coin; preserveAspect: true }
    }
    Label {
        name: "coinstext"
        text: "0 $"
        pixelSize: Theme.bodyText
        bold: true
        family: Theme.latinFont
        color: Theme.goldPale
        horizontalAlignment: Text.AlignHCenter
        anchorMin: Qt.point(0, 0.5)
        anchorMax: Qt.point(1, 1)
        anchoredPosition: Qt.point(44, -4)
        sizeDelta: Qt.point(-104, 0)
    }
    Label {
        name: "coinssyptext"
        text: "0 nsp"
        pixelSize: Theme.smallestText
        family: Theme.latinFont
        color: Theme.textMuted
        horizontalAlignment: Text.AlignHCenter
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 0.5)
        anchoredPosition: Qt.point(44, 4)
        sizeDelta: Qt.point(-104, 0)
    }
}
