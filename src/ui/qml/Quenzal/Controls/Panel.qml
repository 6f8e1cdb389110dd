import QtQuick
import Quenzal.UI

// A framed walnut board: a gold rim over a soft shadow, a thin gold line inside it around the quiet
// star lattice, and an optional title bar. What is declared inside a panel goes into its body, the
// area below the title and within the padding.
Node {
    id: panel
    property string title: ""
    property bool pattern: true
    property real padding: Theme.padding
    readonly property real titleHeight: title === "" ? 0 : Theme.titleBarHeight
    default property alias content: body.data
    sizeDelta: Qt.point(900, 700)
    raycastTarget: true // a panel takes the taps that land on it

    PictureItem {
        color: Theme.walnut
        gradientTo: Theme.walnutDark
        radius: Theme.panelRadius
        outlineColor: Theme.gold
        outlineWidth: 6
        shadow: Theme.panelShadow
    }

    // The board within the rim. The shadow takes half its size at the sides, a fifth above and all
    // of it below.
    Node {
        id: board
        readonly property real inset: 16
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(-Theme.panelShadow - 2 * inset, -Theme.panelShadow * 1.2 - 2 * inset)
        anchoredPosition: Qt.point(0, Theme.panelShadow * 0.4)
        PictureItem {
            color: "transparent"
            radius: Theme.panelRadius - 14
            outlineColor: Theme.withAlpha(Theme.goldLight, 0.55)
            outlineWidth: 2
        }

        // The lattice keeps its proportions: a square as large as the board's longer side, clipped
        // to a rectangle that stays inside the rounded corners.
        Node {
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-12, -12)
            clip: true
            active: panel.pattern
            Item {
                anchors.centerIn: parent
                width: Math.max(parent.width, parent.height)
                height: width
                opacity: 0.11
                PictureItem {
                    anchors.fill: parent
                    source: Theme.starLattice
                }
            }
        }

        Node {
            name: "Title"
            active: panel.title !== ""
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -10)
            sizeDelta: Qt.point(-20, Theme.titleBarHeight - 10)
            PictureItem {
                color: Theme.walnutDeep
                gradientTo: Theme.walnutDark
                radius: Theme.panelRadius - 20
                outlineColor: Theme.withAlpha(Theme.gold, 0.8)
                outlineWidth: 3
            }
            Text {
                text: panel.title
                textFormat: Text.PlainText
                color: Theme.goldLight
                font.family: Theme.arabicFont
                font.pixelSize: Theme.headingText
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        Node {
            id: body
            name: "Body"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-2 * panel.padding, -2 * panel.padding - panel.titleHeight)
            anchoredPosition: Qt.point(0, -panel.titleHeight / 2)
        }
    }
}
