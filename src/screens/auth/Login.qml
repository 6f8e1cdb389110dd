import QtQuick
import Quenzal.UI
import Quenzal.Controls

// Signing in, in English: the user name and the password, the button, and one line of feedback. The
// form aligns right like every form, as its entries do while they are empty.
CanvasNode {
    name: "Canvas"

    Node {
        name: "Panelbackrund"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { source: Theme.tableFelt }
    }

    GoldButton {
        name: "ext"
        text: "Back"
        quiet: true
        family: Theme.latinFont
        pixelSize: 38
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(0, 1)
        pivot: Qt.point(0, 1)
        anchoredPosition: Qt.point(36, -40)
        sizeDelta: Qt.point(230, 124)
    }

    Node {
        name: "IMG_Emblem"
        anchoredPosition: Qt.point(0, 750)
        sizeDelta: Qt.point(260, 260)
        PictureItem { source: Theme.emblem; preserveAspect: true }
    }
    Label {
        name: "TXT_Title"
        anchoredPosition: Qt.point(0, 530)
        sizeDelta: Qt.point(1000, 190)
        text: "Quenzal"
        family: Theme.titleFont
        pixelSize: 118
        bold: true
        color: Theme.goldLight
        horizontalAlignment: Text.AlignHCenter
    }

    Panel {
        name: "PNL_Login"
        title: "Sign in"
        anchoredPosition: Qt.point(0, -300)
        sizeDelta: Qt.point(960, 1030)

        Label {
            name: "TXT_UsernameLabel"
            text: "User name"
            family: Theme.latinFont
            pixelSize: Theme.secondaryText
            color: Theme.textMuted
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -6)
            sizeDelta: Qt.point(-8, 60)
        }
        Field {
            name: "UsernameInput"
            placeholder: "Your user name"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -72)
            sizeDelta: Qt.point(0, Theme.fieldHeight)
        }
        Label {
            name: "TXT_PasswordLabel"
            text: "Password"
            family: Theme.latinFont
            pixelSize: Theme.secondaryText
            color: Theme.textMuted
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -226)
            sizeDelta: Qt.point(-8, 60)
        }
        Field {
            name: "PasswordInput"
            masked: true
            placeholder: "At least 6 characters"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -292)
            sizeDelta: Qt.point(0, Theme.fieldHeight)
        }
        GoldButton {
            name: "LoginButton"
            text: "Log in"
            family: Theme.latinFont
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -480)
            sizeDelta: Qt.point(720, 150)
            pixelSize: 48
        }
        Label {
            name: "FeedbackText"
            text: "Enter the user name and password of your account."
            family: Theme.latinFont
            pixelSize: Theme.secondaryText
            color: Theme.goldPale
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -660)
            sizeDelta: Qt.point(0, 110)
        }
    }

    Label {
        name: "TXT_Games"
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        pivot: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 60)
        sizeDelta: Qt.point(960, 70)
        text: "Tarneeb 41 · Tarneeb 61 · Trix · Trix complex"
        family: Theme.latinFont
        pixelSize: Theme.smallestText
        color: Theme.textMuted
        horizontalAlignment: Text.AlignHCenter
    }
}
