import QtQuick
import Quenzal.UI

// Waiting: eight diamonds that turn for as long as they are shown.
Node {
    id: spinner
    property color color: Theme.goldLight
    sizeDelta: Qt.point(96, 96)

    Item {
        id: wheel
        anchors.fill: parent
        PictureItem {
            anchors.fill: parent
            source: Theme.spinner
            color: spinner.color
            preserveAspect: true
        }
        NumberAnimation on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: wheel.visible
        }
    }
}
