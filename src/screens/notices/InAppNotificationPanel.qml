import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The banner of in-app notices: a dark walnut card in a gold rim, near the top of the screen and over
// everything else, with the game's emblem, the notice's text and a button that closes it. It starts
// hidden; the notices component fills and shows it for a few seconds per notice. Each scene places
// it clear of its own top bar.
Node {
    id: banner
    // The card's top edge, in units below the top of the screen.
    property real fromTop: 360
    name: "UI_InAppNotificationPanel"
    active: false
    raycastTarget: true // a tap on the card does not reach what lies beneath it
    anchorMin: Qt.point(0.5, 1)
    anchorMax: Qt.point(0.5, 1)
    pivot: Qt.point(0.5, 1)
    anchoredPosition: Qt.point(0, -fromTop)
    sizeDelta: Qt.point(1024, 232)

    PictureItem {
        color: Theme.walnutDark
        gradientTo: Theme.walnutDeep
        radius: 44
        outlineColor: Theme.gold
        outlineWidth: 5
        shadow: 20
    }
    // A thin pale line within the rim, as on the game's panels.
    Node {
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        anchoredPosition: Qt.point(0, 8)
        sizeDelta: Qt.point(-46, -40)
        PictureItem { color: "transparent"; radius: 32; outlineColor: Theme.withAlpha(Theme.goldLight, 0.45); outlineWidth: 2 }
    }

    // The emblem in a gold disc, at the reading side.
    Node {
        anchorMin: Qt.point(1, 0.5)
        anchorMax: Qt.point(1, 0.5)
        pivot: Qt.point(1, 0.5)
        anchoredPosition: Qt.point(-40, 8)
        sizeDelta: Qt.point(128, 128)
        PictureItem { color: Theme.goldPale; gradientTo: Theme.goldDark; radius: 64; outlineColor: Theme.goldEdge; outlineWidth: 3 }
        Node {
            sizeDelta: Qt.point(110, 110)
            PictureItem { color: Theme.felt; gradientTo: Theme.feltDark; radius: 55 }
            Node {
                sizeDelta: Qt.point(72, 72)
                PictureItem { source: Theme.emblem; color: Theme.goldLight; preserveAspect: true }
            }
        }
    }

    // The notice: its body, or its title when it has none, in up to three lines; a longer one ends in
    // an ellipsis.
    Node {
        name: "UI_InAppNotificationBodyText"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        anchoredPosition: Qt.point(8, 8)
        sizeDelta: Qt.point(-2 * 40 - 128 - 120 - 2 * 32 + 16, -52)
        Text {
            text: ""
            textFormat: Text.PlainText
            color: Theme.ivory
            font.family: Theme.arabicFont
            font.pixelSize: Theme.bodyText
            font.bold: true
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
        }
    }

    // Closes the notice at once.
    ButtonNode {
        name: "BTN_InAppNotificationClose"
        raycastTarget: true
        anchorMin: Qt.point(0, 0.5)
        anchorMax: Qt.point(0, 0.5)
        pivot: Qt.point(0, 0.5)
        anchoredPosition: Qt.point(40, 8)
        sizeDelta: Qt.point(120, 120)
        PictureItem { source: Theme.walnutFace; radius: 60; outlineColor: Theme.gold; outlineWidth: 4; shadow: 8 }
        Text {
            text: "×"
            textFormat: Text.PlainText
            color: Theme.goldLight
            font.family: Theme.latinFont
            font.pixelSize: 72
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            bottomPadding: 8
        }
    }
}
