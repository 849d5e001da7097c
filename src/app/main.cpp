#include "gui/Form_Konvix.h"

int main(int argc, char** argv)
{
    return RunZahlbord(argc, argv);
}
