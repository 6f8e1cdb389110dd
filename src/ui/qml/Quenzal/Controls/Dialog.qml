import QtQuick
import Quenzal.UI

// A question or a notice over the screen: the whole frame dims and takes every tap, and a panel in
// the middle holds the message and what is declared inside the dialog.
GroupNode {
    id: dialog
    property string title: ""
    property string message: ""
    property real panelWidth: 920
    property real panelHeight: 760
    default property alias content: panel.content
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true

    PictureItem { color: Theme.dim }

    Panel {
        id: panel
        name: "Panel"
        title: dialog.title
        sizeDelta: Qt.point(dialog.panelWidth, dialog.panelHeight)

        Label {
            name: "Message"
            active: dialog.message !== ""
            text: dialog.message
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(0, 260)
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
