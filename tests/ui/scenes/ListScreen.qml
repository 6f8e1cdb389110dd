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

    Node {
        name: "TXT_Title"
        anchoredPosition: Qt.point(0, 860)
        sizeDelta: Qt.point(1000, 140)
        Text { text: "طرق الشحن"; color: "#f3d27a"; font.pixelSize: 72; font.bold: true; horizontalAlignment: Text.AlignHCenter }
    }

    ScrollNode {
        name: "SCR_Methods"
        anchoredPosition: Qt.point(0, 0)
        sizeDelta: Qt.point(920, 1200)
        content: list
        PictureItem { color: "#2a1b10"; radius: 30; outlineColor: "#c9a04a"; outlineWidth: 3 }
        Node {
            id: list
            name: "Content"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(0, 0)
        }
    }

    // The row that the list is made of; never shown itself.
    ButtonNode {
        name: "ROW_Template"
        active: false
        sizeDelta: Qt.point(860, 160)
        raycastTarget: true
        PictureItem { color: "#d4a437"; gradientTo: "#a87a1e"; radius: 24; outlineColor: "#6b4a12"; outlineWidth: 4 }
        Node {
            name: "TXT_Name"
            anchorMin: Qt.point(0.35, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-40, 0)
            Text { color: "#2b1a05"; font.pixelSize: 44; font.bold: true; horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter }
        }
        Node {
            name: "TXT_Amount"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(0.35, 1)
            sizeDelta: Qt.point(-40, 0)
            Text { color: "#3b2616"; font.pixelSize: 36; horizontalAlignment: Text.AlignLeft; verticalAlignment: Text.AlignVCenter }
        }
    }
}
