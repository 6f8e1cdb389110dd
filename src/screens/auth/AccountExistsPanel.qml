import QtQuick
import Quenzal.UI
import Quenzal.Controls

// Refused: this device already has its account. The screen dims and takes every tap until the
// player closes the notice. The message is written by the screen.
Dialog {
    name: "UI_AccountExistsPanel"
    panelWidth: 900
    panelHeight: 620

    Label {
        name: "UI_AccountExistsMessageText"
        pixelSize: Theme.bodyText
        horizontalAlignment: Text.AlignHCenter
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -30)
        sizeDelta: Qt.point(-20, 260)
    }
    GoldButton {
        name: "UI_AccountExistsCloseButton"
        text: "حسنا"
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        pivot: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 30)
        sizeDelta: Qt.point(420, 150)
    }
}
