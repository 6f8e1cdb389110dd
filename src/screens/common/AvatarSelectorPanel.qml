import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The portraits to choose from, over the screen that shows the player's own: the screen dims (a tap
// there closes the choice), and the card holds a grid of round portraits that the picker fills and
// sizes for their number.
Node {
    name: "PNL_InternalAvatarSelector"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    ButtonNode {
        name: "Dim"
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: Theme.dim }
    }

    Panel {
        name: "AvatarCard"
        title: "اختر صورتك"
        anchoredPosition: Qt.point(0, 120)
        sizeDelta: Qt.point(1020, 700)

        Node {
            name: "AvatarGrid"
            anchoredPosition: Qt.point(0, 0)
            sizeDelta: Qt.point(884, 428)
        }
    }
}
