import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The question that the lobby's tournament button asks before a registration: the screen dims and
// takes every tap, and a board names the tournament, its fee and prize, and what the lobby knows so
// far. The board is laid out in a frame of 720 by 700 units spread over the screen; the lobby scales
// it to fit. A check mark registers, a cross dismisses.
GroupNode {
    name: "UI_TournamentConfirmPanel"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true

    component Stroke: Node {
        name: "Stroke"
        sizeDelta: Qt.point(42, 6)
        PictureItem { color: "white"; radius: 3 }
    }
    component DecisionButton: ButtonNode {
        id: decision
        property color face: Theme.felt
        raycastTarget: true
        anchoredPosition: Qt.point(0, -153)
        sizeDelta: Qt.point(210, 80)
        PictureItem { color: decision.face; radius: 20; outlineColor: Theme.goldLight; outlineWidth: 2; shadow: 6 }
    }
    component DialogLabel: Label {
        horizontalAlignment: Text.AlignHCenter
        sizeDelta: Qt.point(550, 64)
    }

    Node {
        name: "Backdrop"
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: "#cc000000" }

        Node {
            name: "Dialog"
            sizeDelta: Qt.point(620, 490)
            nodeScale: 2
            PictureItem {
                color: Theme.walnut
                gradientTo: Theme.walnutDark
                radius: 24
                outlineColor: Theme.gold
                outlineWidth: 3
                shadow: 12
            }
            Node {
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -18)
                sizeDelta: Qt.point(140, 4)
                PictureItem { color: Theme.goldLight; radius: 2 }
            }

            DialogLabel {
                name: "Name"
                text: "بطولة Quenzal"
                pixelSize: 34
                bold: true
                color: Theme.goldLight
                anchoredPosition: Qt.point(0, 177)
            }
            DialogLabel {
                name: "Fee"
                text: "رسوم الدخول: ..."
                pixelSize: 28
                anchoredPosition: Qt.point(0, 96)
            }
            DialogLabel {
                name: "Prize"
                text: "الجائزة: ..."
                pixelSize: 32
                bold: true
                color: Theme.goldPale
                anchoredPosition: Qt.point(0, 30)
            }
            DialogLabel {
                name: "Status"
                text: "جاري تحميل البطولة..."
                pixelSize: 22
                color: Theme.textMuted
                anchoredPosition: Qt.point(0, -45)
            }

            DecisionButton {
                name: "Confirm"
                face: "#1a7349"
                anchoredPosition: Qt.point(135, -153)
                Stroke { anchoredPosition: Qt.point(-11, -5); sizeDelta: Qt.point(25, 6); nodeRotation: -45 }
                Stroke { anchoredPosition: Qt.point(12, 4); sizeDelta: Qt.point(46, 6); nodeRotation: 45 }
            }
            DecisionButton {
                name: "Dismiss"
                face: "#8c2930"
                anchoredPosition: Qt.point(-135, -153)
                Stroke { nodeRotation: 45 }
                Stroke { nodeRotation: -45 }
            }
        }
    }
}
