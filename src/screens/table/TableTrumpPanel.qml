import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The winning bidder of Classic Tarneeb 61 names the trump: one button a suit, its ace and its name.
Node {
    name: "TableTrumpPanel"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    component SuitButton: ButtonNode {
        id: suitButton
        property string suit: ""
        property string caption: ""
        name: "BTN_TarneebSuit_" + suit
        raycastTarget: true
        sizeDelta: Qt.point(220, 300)
        PictureItem { color: Theme.walnutDeep; radius: 26; outlineColor: Theme.gold; outlineWidth: 4; shadow: 10 }
        Card {
            suit: suitButton.suit
            rank: "A"
            anchoredPosition: Qt.point(0, 40)
            sizeDelta: Qt.point(130, 185)
        }
        Label {
            text: suitButton.caption
            pixelSize: Theme.bodyText
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 12)
            sizeDelta: Qt.point(-10, 64)
        }
    }

    Panel {
        name: "PNL_TarneebSuitSelect"
        active: false
        title: "اختر الطرنيب"
        anchoredPosition: Qt.point(0, -430)
        sizeDelta: Qt.point(1040, 560)
        // Right to left: hearts, diamonds, clubs, spades.
        SuitButton { suit: "Hearts"; caption: "كوبة"; anchoredPosition: Qt.point(345, -10) }
        SuitButton { suit: "Diamonds"; caption: "ديناري"; anchoredPosition: Qt.point(115, -10) }
        SuitButton { suit: "Clubs"; caption: "سباتي"; anchoredPosition: Qt.point(-115, -10) }
        SuitButton { suit: "Spades"; caption: "بستوني"; anchoredPosition: Qt.point(-345, -10) }
    }
}
