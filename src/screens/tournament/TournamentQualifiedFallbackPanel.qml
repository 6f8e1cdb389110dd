import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The qualified player's panel that the table builds when its design has none: the screen darkens and
// takes every tap, and says that the player reached the final and what the wait is. It starts hidden.
GroupNode {
    name: "TournamentWinnerWaitingPanel"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true

    PictureItem { color: "#fb06070a" }

    Label {
        name: "Title"
        text: "مبروك، تأهلت إلى النهائي"
        pixelSize: Theme.headingText
        bold: true
        color: Theme.goldLight
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, 105)
        sizeDelta: Qt.point(1020, 120)
    }
    Label {
        name: "Status"
        text: ""
        pixelSize: Theme.bodyText
        color: Theme.ivory
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, -45)
        sizeDelta: Qt.point(1020, 180)
    }
}
