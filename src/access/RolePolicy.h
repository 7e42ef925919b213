#pragma once

#include <QString>

class Session;

// What the restricted view leaves out. Windows consult it when they are built or signed in to; the
// operations behind these controls check it again, so hiding a control is never the only guard.
enum class Privilege {
    CrearUsuario, // toolbar "Crear Usuario"
    Catalogo, // toolbar "Inventario/Categoria"
    Reciclaje, // toolbar "Exportacion/Cartera Castigada"
    Reportes, // toolbar "Reportes"
    CajaMayor, // toolbar "Login/CajaM"
    PaginaCustodia, // page "Invenatrio/Retroventa/Art. en custodia"
    PaginaPlanSepare, // page "Inventario/Plan Separe"
    PaginaCredito, // page "Ventas/Credito"
    PaginaCastigada, // page "Cartera /castigada"
    NavegadorCompras, // purchases page navigator (its delete removes a purchase)
    EditarInventario, // sales page columns "Cantidad", "Categoria", "Costo / Unitario"
    VerEmpleados, // "Ver Empleados" of the user registration window
    GastosAdmin, // expenses navigator, list, total and monthly print
};

class RolePolicy
{
public:
    explicit RolePolicy(const Session& session);

    // Only "admin", exactly, gets full access.
    static bool isAdmin(const QString& role);
    bool allows(Privilege privilege) const;
    // Throws AccessDenied when the signed-in role may not.
    void require(Privilege privilege) const;

private:
    const Session& m_session;
};
