# Everything here comes from the Debian packages listed in packages.txt.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui HttpServer Multimedia Network Qml Quick Sql Svg WebSockets)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(sodium REQUIRED IMPORTED_TARGET libsodium)
