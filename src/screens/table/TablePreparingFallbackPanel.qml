import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The preparing panel for a scene that has no designed one (the lobby, while a paid table that
// already plays is being entered): the screen dims, and a plate asks the player to wait under the
// turning shuffle arrow.
GroupNode {
    name: "UI_TablePreparingPanel"
    active: false
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true
    PictureItem { color: Qt.rgba(0, 0, 0, 0.62) }

    Panel {
        sizeDelta: Qt.point(880, 560)
        Node {
            name: "ShuffleArrowSpinner"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -110)
            sizeDelta: Qt.point(140, 140)
            PictureItem { source: Theme.spinner; color: Theme.goldLight; preserveAspect: true }
        }
        Label {
            name: "UI_TablePreparingText"
            text: ""
            pixelSize: 44
            bold: true
            color: Theme.ivory
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 30)
            sizeDelta: Qt.point(-40, 230)
        }
    }
}
