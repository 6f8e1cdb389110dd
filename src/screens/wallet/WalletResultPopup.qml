import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The result of a wallet action: the screen dims and takes every tap, and a board in the middle holds
// the message and a close button.
GroupNode {
    name: "UI_WalletResultPopup"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true
    active: false

    PictureItem { color: Theme.dim }

    Panel {
        name: "Dialog"
        sizeDelta: Qt.point(920, 560)

        Label {
            name: "Message"
            text: ""
            pixelSize: Theme.headingText - 8
            bold: true
            color: Theme.goldPale
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 40)
            sizeDelta: Qt.point(760, 300)
        }
        GoldButton {
            name: "BTN_WalletResultClose"
            text: "حسناً"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(0.5, 0)
            sizeDelta: Qt.point(420, Theme.buttonHeight)
        }
    }
}
