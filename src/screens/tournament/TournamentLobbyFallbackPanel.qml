import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The tournament's waiting panel that the lobby builds when its design has none: the title, fee and
// prize, the count of players, the status, the instructions, and the register, leave and close
// buttons. It has no player slots and starts hidden.
Panel {
    name: "UI_TournamentAvailablePanel"
    sizeDelta: Qt.point(1035, 1100)

    Label {
        name: "TXT_TournamentName"
        text: "بطولة Quenzal"
        pixelSize: Theme.headingText
        bold: true
        color: Theme.goldLight
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, 440)
        sizeDelta: Qt.point(915, 93)
    }
    Label {
        name: "TXT_TournamentEntryFee"
        text: "رسوم الدخول: ..."
        pixelSize: Theme.secondaryText + 4
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(232, 360)
        sizeDelta: Qt.point(450, 63)
    }
    Label {
        name: "TXT_TournamentPrize"
        text: "الجائزة: ..."
        pixelSize: Theme.secondaryText + 4
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(-232, 360)
        sizeDelta: Qt.point(450, 63)
    }
    Label {
        name: "Players"
        text: "0 / 16"
        family: Theme.latinFont
        pixelSize: 46
        bold: true
        color: Theme.ivory
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, 270)
        sizeDelta: Qt.point(915, 78)
    }
    Label {
        name: "Status"
        text: "جاري تحميل حالة البطولة..."
        pixelSize: Theme.bodyText
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, 160)
        sizeDelta: Qt.point(915, 105)
    }
    Label {
        name: "Instructions"
        text: ""
        pixelSize: Theme.secondaryText
        color: Theme.textMuted
        anchoredPosition: Qt.point(0, -40)
        sizeDelta: Qt.point(885, 260)
    }
    GoldButton {
        name: "Join"
        text: "تسجيل في البطولة"
        anchoredPosition: Qt.point(225, -280)
        sizeDelta: Qt.point(430, Theme.buttonHeight)
    }
    GoldButton {
        name: "Leave"
        text: "إلغاء التسجيل"
        quiet: true
        anchoredPosition: Qt.point(-225, -280)
        sizeDelta: Qt.point(430, Theme.buttonHeight)
    }
    GoldButton {
        name: "Close"
        text: "إغلاق"
        quiet: true
        anchoredPosition: Qt.point(0, -430)
        sizeDelta: Qt.point(400, 120)
    }
}
