# Where an installed copy lives. Each program reads its files from its own folder, so the programs
# and the generated data share one private folder under lib/, with launchers in bin/.
set(TABI_INSTALL_APPDIR lib/tabikagami)
set(TABI_INSTALL_BINDIR bin)

# tabi_install_program(target): installs a program into the private folder and puts a launcher of
# the same name in bin/, a relative symlink, so the program still finds its folder through it.
function(tabi_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${TABI_INSTALL_APPDIR})
  set(link ${CMAKE_BINARY_DIR}/launchers/${target})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launchers)
  file(RELATIVE_PATH to_app /${TABI_INSTALL_BINDIR} /${TABI_INSTALL_APPDIR}/${target})
  file(CREATE_LINK ${to_app} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${TABI_INSTALL_BINDIR})
endfunction()
