import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The last trick for a look back, and the player's hand of up to 13 cards along the bottom edge. The
// hand root holds only the card slots: a card dragged anywhere above them counts as pulled out.
Node {
    name: "TableHandArea"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    Node {
        name: "UI_LastTrickPanel"
        active: false
        anchoredPosition: Qt.point(-370, -450)
        sizeDelta: Qt.point(340, 350)
        raycastTarget: true
        PictureItem { color: Theme.walnut; gradientTo: Theme.walnutDeep; radius: 28; outlineColor: Theme.gold; outlineWidth: 3; shadow: 12 }
        Label {
            name: "TXT_LastTrick"
            text: "آخر أكلة"
            pixelSize: Theme.secondaryText
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -6)
            sizeDelta: Qt.point(-20, 70)
        }
        // Each side's card where that seat sits: Bottom, Left, Top, Right.
        Card { name: "UI_LastTrickCard_Bottom"; active: false; anchoredPosition: Qt.point(0, -100); sizeDelta: Qt.point(72, 102) }
        Card { name: "UI_LastTrickCard_Left"; active: false; anchoredPosition: Qt.point(-84, -40); sizeDelta: Qt.point(72, 102) }
        Card { name: "UI_LastTrickCard_Top"; active: false; anchoredPosition: Qt.point(0, 20); sizeDelta: Qt.point(72, 102) }
        Card { name: "UI_LastTrickCard_Right"; active: false; anchoredPosition: Qt.point(84, -40); sizeDelta: Qt.point(72, 102) }
    }

    Node {
        name: "UI_PlayerHandRoot"
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        pivot: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 44)
        sizeDelta: Qt.point(1014, 213)
        Repeater {
            model: 13
            Node {
                required property int index
                name: "UI_PlayerHandCardSlot_" + index
                active: false
                anchoredPosition: Qt.point((index - 6) * 72, 0)
                sizeDelta: Qt.point(150, 213)
                PictureItem { preserveAspect: true }
            }
        }
    }
}
