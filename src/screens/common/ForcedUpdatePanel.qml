import QtQuick
import Quenzal.UI
import Quenzal.Controls

// Over every screen while this version must be updated: the whole frame darkens and takes every tap,
// and the card in the middle says why, which version this is, and leads to the update.
CanvasNode {
    name: "PNL_ForcedUpdate"
    sortingOrder: 32767

    Node {
        name: "Blocker"
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: "#d6000000" }
    }

    Panel {
        name: "Content"
        anchorMin: Qt.point(0.05, 0.3)
        anchorMax: Qt.point(0.95, 0.7)
        sizeDelta: Qt.point(0, 0)

        Node {
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(150, 150)
            PictureItem { source: Theme.emblem; preserveAspect: true }
        }
        Label {
            name: "TXT_UpdateTitle"
            pixelSize: Theme.headingText
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -160)
            sizeDelta: Qt.point(0, 100)
        }
        Label {
            name: "TXT_UpdateMessage"
            pixelSize: Theme.bodyText
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -270)
            sizeDelta: Qt.point(-20, 180)
        }
        Label {
            name: "TXT_UpdateVersion"
            pixelSize: Theme.secondaryText
            color: Theme.goldPale
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 190)
            sizeDelta: Qt.point(-20, 80)
        }
        GoldButton {
            name: "BTN_UpdateNow"
            text: "تحديث الآن"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 20)
            sizeDelta: Qt.point(600, 150)
            pixelSize: 48
        }
    }
}
