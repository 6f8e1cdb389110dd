import QtQuick
import Quenzal.UI
import Quenzal.Controls

// Beside each opponent's seat, a fan of face-down cards, one for each card that seat holds; a card
// the seat plays flies into the trick from the end of its fan. All hidden until the deal.
Node {
    name: "TableOpponentBackCards"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    component BackCardRow: Node {
        id: row
        property string side: "Left"
        readonly property real step: 17
        sizeDelta: Qt.point(64 + 12 * step, 90)
        Repeater {
            model: 13
            Card {
                required property int index
                name: "OP_" + row.side + "_BackCard_" + (index < 9 ? "0" : "") + (index + 1)
                faceUp: false
                active: false
                anchorMin: Qt.point(0, 0.5)
                anchorMax: Qt.point(0, 0.5)
                anchoredPosition: Qt.point(32 + index * row.step, 0)
                sizeDelta: Qt.point(64, 90)
            }
        }
    }

    BackCardRow { side: "Top"; anchoredPosition: Qt.point(-340, 500) }
    BackCardRow { side: "Left"; anchoredPosition: Qt.point(-380, -226) }
    BackCardRow { side: "Right"; anchoredPosition: Qt.point(380, -226) }
}
