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
        anchoredPosition: Qt.point(0, 760)
        sizeDelta: Qt.point(1000, 160)
        Text { text: "تسجيل الدخول"; color: "#f3d27a"; font.pixelSize: 84; font.bold: true; horizontalAlignment: Text.AlignHCenter }
    }

    // Lies under the first field: a press on the field must not reach it.
    ButtonNode {
        name: "BTN_Behind"
        anchoredPosition: Qt.point(0, 400)
        sizeDelta: Qt.point(1000, 260)
        raycastTarget: true
        PictureItem { color: "#14603f"; radius: 30 }
    }

    FieldNode {
        name: "INP_Username"
        anchoredPosition: Qt.point(0, 400)
        sizeDelta: Qt.point(900, 130)
        placeholder: "اسم المستخدم"
        maxLength: 24
        PictureItem { color: "#2a1b10"; radius: 26; outlineColor: "#c9a04a"; outlineWidth: 3 }
        TextInput {
            color: "#f7efdc"
            font.family: "Noto Kufi Arabic"
            font.pixelSize: 44
            leftPadding: 34
            rightPadding: 34
            verticalAlignment: TextInput.AlignVCenter
        }
    }

    FieldNode {
        name: "INP_Password"
        anchoredPosition: Qt.point(0, 200)
        sizeDelta: Qt.point(900, 130)
        placeholder: "كلمة المرور"
        masked: true
        PictureItem { color: "#2a1b10"; radius: 26; outlineColor: "#c9a04a"; outlineWidth: 3 }
    }

    FieldNode {
        name: "INP_Locked"
        anchoredPosition: Qt.point(0, 0)
        sizeDelta: Qt.point(900, 130)
        text: "حساب محفوظ"
        interactable: false
        PictureItem { color: "#3a2e24"; radius: 26; outlineColor: "#7d6a45"; outlineWidth: 3 }
    }
}
