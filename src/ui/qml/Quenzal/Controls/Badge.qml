import QtQuick
import Quenzal.UI

// A small pill with a number or a word. Gold by default and red for a negative number; the dark
// tone, walnut with a gold rim, carries texts that their views colour themselves.
Node {
    id: badge
    property alias text: label.text
    property string tone: Theme.isNegative(label.text) ? "red" : "gold"
    property int pixelSize: 34
    property string family: Theme.latinFont
    property real badgeHeight: 66
    property real padding: 22
    sizeDelta: Qt.point(Math.max(badgeHeight, label.implicitWidth + 2 * padding), badgeHeight)

    PictureItem {
        color: badge.tone === "red" ? Theme.red : badge.tone === "dark" ? Theme.walnutDark : Theme.goldPale
        gradientTo: badge.tone === "red" ? Theme.redDark : badge.tone === "dark" ? Theme.walnutDeep : Theme.gold
        radius: badge.badgeHeight / 2
        outlineColor: badge.tone === "gold" ? Theme.goldEdge : Theme.goldLight
        outlineWidth: 3
    }
    Text {
        id: label
        textFormat: Text.PlainText
        color: badge.tone === "gold" ? Theme.ink : badge.tone === "dark" && Theme.isNegative(text)
                                                   ? Theme.negative : Theme.ivory
        font.family: badge.family
        font.pixelSize: badge.pixelSize
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
