import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The reconnecting overlay for a scene that has no designed one: the screen dims, and a spinner turns
// under the message.
GroupNode {
    name: "UI_TableReconnectingPanel"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true
    PictureItem { color: Qt.rgba(0, 0, 0, 0.72) }

    Label {
        name: "TXT_TableReconnecting_Runtime"
        text: "جاري إعادتك إلى الطاولة..."
        pixelSize: 44
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        anchorMin: Qt.point(0.1, 0.42)
        anchorMax: Qt.point(0.9, 0.58)
        sizeDelta: Qt.point(0, 0)
    }
    Node {
        name: "Shuffle"
        anchorMin: Qt.point(0.5, 0.58)
        anchorMax: Qt.point(0.5, 0.58)
        sizeDelta: Qt.point(90, 90)
        PictureItem { source: Theme.spinner; color: Qt.rgba(1, 0.78, 0.18, 1); preserveAspect: true }
    }
}
