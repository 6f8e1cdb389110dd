import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The game-over panel for a scene that has no designed one: the winner's line and each seat's score.
Node {
    name: "UI_GameOverPanel_Runtime"
    sizeDelta: Qt.point(500, 360)
    PictureItem { color: Qt.rgba(0.025, 0.02, 0.018, 0.95) }

    Label {
        name: "Winner"
        pixelSize: 34
        color: Qt.rgba(1, 0.91, 0.72, 1)
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, 70)
        sizeDelta: Qt.point(440, 120)
    }
    Label {
        name: "Scores"
        pixelSize: 22
        color: Qt.rgba(1, 0.91, 0.72, 1)
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, -65)
        sizeDelta: Qt.point(360, 150)
    }
}
