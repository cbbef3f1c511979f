# The Debian package: what the install rules put under /usr, with the libraries it
# needs found by dpkg-shlibdeps from the programs themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvio)
set(CPACK_PACKAGE_VENDOR "Kalvio")
set(CPACK_PACKAGE_CONTACT "Kalvio maintainers <kalvio@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Service tool for gas-detection sensor and indicator units over Modbus")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Commissions, adjusts and watches sensor units (ДЕКТА 05 / БС-К4) and indicator
 units (БИ - К4) over Modbus RTU and Modbus TCP. Includes kalvio-sim, a simulator of
 both units, kalvio-passwd, which sets the adjustment-mode password, and kalvio-scan,
 which finds the units on a serial line.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Help opens the user guide in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
