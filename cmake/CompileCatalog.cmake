# cmake -DPO=<file.po> -DOUT=<file.cpp> -DNAME=<constant> -P CompileCatalog.cmake
# Compiles a PO file into the program as one raw string; the delimiter is one no
# translation can hold by chance.
file(READ "${PO}" catalog)
string(FIND "${catalog}" ")kalvio_po\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${PO} holds the catalog delimiter")
endif()
file(WRITE "${OUT}.tmp"
     "// Generated from ${PO} at build time; edit the PO file, not this.\n"
     "#include \"language/Catalogs.h\"\n"
     "namespace kalvio::language {\n"
     "const char* const ${NAME} = R\"kalvio_po(${catalog})kalvio_po\";\n"
     "}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
