import QtQuick
import Quenzal.UI

CanvasNode {
    name: "Canvas"

    Node {
        name: "PNL_Back"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: "#0f4d33"; gradientTo: "#0a3322" }
    }

    ButtonNode {
        name: "BTN_Play"
        anchoredPosition: Qt.point(0, -300)
        sizeDelta: Qt.point(600, 160)
        raycastTarget: true
        PictureItem { color: "#d4a437"; gradientTo: "#a87a1e"; radius: 40; outlineColor: "#6b4a12"; outlineWidth: 6; shadow: 12 }
        Text { text: "ابدأ اللعب"; color: "#2b1a05"; font.pixelSize: 56; font.bold: true; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
    }

    Node {
        name: "TXT_Title"
        anchoredPosition: Qt.point(0, 500)
        sizeDelta: Qt.point(1000, 200)
        Text { text: "كوينزال"; color: "#f3d27a"; font.pixelSize: 120 }
    }

    Node {
        name: "PNL_Hidden"
        active: false
        sizeDelta: Qt.point(200, 200)
    }
}
